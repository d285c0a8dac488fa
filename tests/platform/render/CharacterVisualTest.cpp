/*
 * Checks the simple figure that CharacterVisual builds under a "Rig" child and poses from the
 * state of the Animator on the same object. The fixture makes one runner with a small controller;
 * tests then set triggers, parameters or hand goals, step the engine, and read where the parts
 * ended up. The last two tests cover when posing is skipped: with nobody watching, and for figures
 * outside the camera's view.
 */
#include "platform/render/CharacterVisual.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Both triggers work from any state and switch with a duration of 0, so tests need not wait for a
// blend. Run loops every 0.6 s, while Fall lasts 0.5 s and does not loop. The lengths matter to
// the step counts used below.
const char* controllerJson = R"({
  "type": "Platform.AnimatorController",
  "parameters": [
    {"name": "FallDirectionX", "type": "Float"},
    {"name": "FallDirectionY", "type": "Float", "defaultFloat": -1},
    {"name": "Fall", "type": "Trigger"},
    {"name": "Move", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2.0, "loop": true},
    {"name": "Run", "length": 0.6, "loop": true, "handSwing": 0.25},
    {"name": "Fall", "length": 0.5, "loop": false, "directionXParameter": "FallDirectionX",
     "directionYParameter": "FallDirectionY"}
  ],
  "transitions": [
    {"from": "Any", "to": "Fall", "conditions": [{"parameter": "Fall", "mode": "If"}], "duration": 0},
    {"from": "Any", "to": "Run", "conditions": [{"parameter": "Move", "mode": "If"}], "duration": 0}
  ],
  "leftHandPosition": [-0.3, 0.8, 0.1],
  "rightHandPosition": [0.3, 0.8, 0.1]
})";

class CharacterVisualTest : public Testing::EngineTest {
protected:
    CharacterVisualTest() {
        auto controller = std::make_unique<AnimatorController>();
        std::string error;
        EXPECT_TRUE(FromJsonString(controllerJson, *controller, error)) << error;
        // The asset store takes ownership of the controller and hands back a reference to the base
        // type, hence the cast. The animator is given that stored object.
        auto& c = static_cast<AnimatorController&>(
            GetEngine().Assets().Add("animators/Test.json", std::move(controller)));
        GameObject& go = Make("Runner");
        animator = &go.AddComponent<Animator>();
        animator->SetController(&c);
        visual = &go.AddComponent<CharacterVisual>();
    }
    // The result of Find is dereferenced at once, so the name must be that of an existing part.
    Transform& Part(const char* name) { return *visual->GetTransform().Find(std::string("Rig/") + name); }
    Animator* animator = nullptr;
    CharacterVisual* visual = nullptr;
};

TEST_F(CharacterVisualTest, BuildsAFigureOfPrimitives) {
    for (const char* name : {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        // Uses Find directly instead of Part, so a missing part fails with its name and not on a
        // null pointer.
        Transform* t = visual->GetTransform().Find(std::string("Rig/") + name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NE(t->GetGameObject().GetComponent<MeshRenderer>(), nullptr) << name;
    }
    EXPECT_GT(Part("Head").Position().y, Part("Torso").Position().y);
    EXPECT_GT(Part("Torso").Position().y, Part("LegL").Position().y);
}

TEST_F(CharacterVisualTest, CopiesReuseTheirParts) {
    GameObject& copy = Instantiate(visual->GetGameObject());
    Step();
    // The copy already brings the six parts along. Building them again would give 12.
    EXPECT_EQ(copy.GetTransform().Find("Rig")->ChildCount(), 6);
}

TEST_F(CharacterVisualTest, RunningSwingsTheLegs) {
    animator->SetTrigger("Move");
    float widest = 0;
    // Thirty-six frames at 1/60 s are 0.6 s, one full Run cycle. The widest gap is kept because
    // the legs pass each other on the way, and a single frame could catch them side by side.
    for (int i = 0; i < 36; ++i) {
        Step();
        widest = std::max(widest, std::abs(Part("LegL").Position().z - Part("LegR").Position().z));
    }
    EXPECT_GT(widest, 0.2f);
}

TEST_F(CharacterVisualTest, FallsOverTowardsTheFallDirection) {
    // Sets both parameters, since FallDirectionY defaults to -1 and would otherwise mix into a
    // fall along x.
    animator->SetFloat("FallDirectionX", 1);
    animator->SetFloat("FallDirectionY", 0);
    animator->SetTrigger("Fall");
    // One second is twice the length of Fall, so the figure is lying in its final pose when the
    // head is measured.
    Step(60);
    Vec3 head = Part("Head").Position();
    EXPECT_GT(head.x, 1.0f);
    EXPECT_LT(head.y, 0.6f);
}

TEST_F(CharacterVisualTest, ArmsReachForTheHandGoals) {
    Vec3 goal(0.5f, 1.6f, 0.6f);
    animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    Step();
    Transform& arm = Part("ArmR");
    // The arm's position is its middle, so the shoulder is found by going 0.25 back against the
    // direction the arm points in. The hand end lies along the arm's local -y.
    Vec3 shoulderToGoal = glm::normalize(goal - (arm.Position() - arm.Rotation() * Vec3(0, -0.25f, 0)));
    Vec3 armDir = arm.Rotation() * Vec3(0, -1, 0);
    // A dot product above 0.99 allows the arm to be about 8 degrees off the goal.
    EXPECT_GT(glm::dot(armDir, shoulderToGoal), 0.99f);
}

TEST_F(CharacterVisualTest, EveryPartWearsTheTorsoColours) {
    Material* torso = visual->Body()->GetMaterial(0);
    torso->SetColor("_Color", Color(0.1f, 0.1f, 0.1f, 1));
    // Only the torso's material was changed; the other parts take over its colour during the
    // frame.
    Step();
    auto* head = Part("Head").GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(head->DisplayedMaterial(0)->color, Color(0.1f, 0.1f, 0.1f, 1));
}

} // namespace

// With nobody watching, no figure is posed, in view or not: its parts keep the places they were
// built with while its animator runs.
TEST_F(CharacterVisualTest, ARunNobodyWatchesPosesNoFigure) {
    // The restarted engine needs its own controller, camera and runner, so the fixture's two
    // pointers are set again before Part uses them.
    RestartEngine({}, true);
    auto controller = std::make_unique<AnimatorController>();
    std::string error;
    ASSERT_TRUE(FromJsonString(controllerJson, *controller, error)) << error;
    auto& c = static_cast<AnimatorController&>(
        GetEngine().Assets().Add("animators/Test.json", std::move(controller)));
    GameObject& camera = Make("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 1, -10});
    GameObject& go = Make("Runner");
    animator = &go.AddComponent<Animator>();
    animator->SetController(&c);
    visual = &go.AddComponent<CharacterVisual>();
    Step();
    // Taken after one frame, so the parts exist and any later change must come from posing.
    const Vec3 built = Part("LegL").LocalPosition();
    animator->SetTrigger("Move");
    for (int i = 0; i < 36; ++i) {
        Step();
        ASSERT_EQ(Part("LegL").LocalPosition(), built);
    }
    // Without this the test would also pass if the trigger had never started the run.
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run")) << "the animator still runs its states";
}

// Headless nothing is drawn: only the figures the camera sees are posed, the others keep theirs.
TEST_F(CharacterVisualTest, WithoutAGpuOnlyFiguresInViewArePosed) {
    GameObject& camera = Make("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 1, -10});
    GameObject& behind = Instantiate(visual->GetGameObject());
    // The camera stands at z = -10 and the first runner at 0, so -40 puts the copy behind the
    // camera.
    behind.GetTransform().SetPosition({0, 0, -40});
    Step(2);
    animator->SetTrigger("Move");
    behind.GetComponent<Animator>()->SetTrigger("Move");
    Transform& hiddenLeg = *behind.GetTransform().Find("Rig/LegL");
    const Vec3 hiddenStart = hiddenLeg.LocalPosition();
    float widest = 0;
    bool hiddenMoved = false;
    for (int i = 0; i < 36; ++i) {
        Step();
        widest = std::max(widest, std::abs(Part("LegL").Position().z - Part("LegR").Position().z));
        // Gathers the result over all frames, so a leg that moved and came back to its start is
        // still noticed.
        hiddenMoved |= hiddenLeg.LocalPosition() != hiddenStart;
    }
    EXPECT_GT(widest, 0.2f) << "the runner in view runs";
    EXPECT_FALSE(hiddenMoved) << "the runner behind the camera keeps its pose";
    // Brought into view, it runs too.
    behind.GetTransform().SetPosition({2, 0, 0});
    Step(3);
    const Vec3 seen = hiddenLeg.LocalPosition();
    // Ten frames are 1/6 s of the 0.6 s cycle, enough for the leg to be elsewhere. No trigger is
    // set again: the run started while out of view simply goes on.
    Step(10);
    EXPECT_NE(hiddenLeg.LocalPosition(), seen);
}
