/*
 * Runs a capsule character through a scene of five boxes and checks where it ends up and which of
 * its abilities did the work. LoadDemo finds the runner, its abilities and the boxes, and must
 * come first in a test because the other members stay null until then. The tests then drive the
 * walk by a recorded script, by mouse events or by writing its input directly, advance the engine
 * in fixed steps, and read back positions, ability counters and log lines.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demos/DemoAbilities.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Gravik::BodiesDemo;

namespace {

// Seconds per frame. The tests count frames, so 1000 of them are 20 s of game time and 25 are half
// a second.
constexpr float step = 0.02f;

class BodiesDemoTest : public Testing::EngineTest {
protected:
    // Returns void because the ASSERT_ macros need that. The pointers it stores belong to the
    // loaded scene, so they hold only while that scene stays loaded.
    void LoadDemo() {
        // The collision world names the layers the scene file uses.
        PhysicsWorld::Current();
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("BodiesDemo"));
        Step(1, step);
        GameObject* runner = GetEngine().Find("Runner");
        ASSERT_NE(runner, nullptr);
        character = runner->GetComponent<CapsuleCharacter>();
        ASSERT_NE(character, nullptr);
        walk = character->GetAbility<WalkAbility>();
        stepUp = character->GetAbility<StepUpAbility>();
        gravity = character->GetAbility<GravityAbility>();
        ASSERT_TRUE(walk && stepUp && gravity);
        ASSERT_TRUE(walk->joystick) << "the walk reads the scene's joystick";
        std::vector<BoxCollider*> all;
        GetEngine().FindObjectsOfType(all);
        // Keyed by object name, so two boxes sharing a name would leave one entry. The count of 5
        // below therefore catches a duplicate name as well as a missing box.
        for (BoxCollider* box : all) boxes[box->GetGameObject().Name()] = box;
        ASSERT_EQ(boxes.size(), 5u);
    }
    // How deep the character's capsule, where it stands now, is inside `box`; 0 when apart.
    float Depth(const BoxCollider& box) const {
        const Transform& t = character->GetTransform();
        const Transform& b = box.GetTransform();
        Vec3 normal;
        float distance = 0;
        if (!PhysicsWorld::ComputePenetration(*character->CapsuleCollider(), t.Position(), t.Rotation(), box,
                                              b.Position(), b.Rotation(), normal, distance))
            return 0;
        return distance;
    }
    // Looks at x and z only and leaves height to the caller. The comparisons are strict, so a
    // point exactly on an edge is not over the box.
    static bool Over(const BoxCollider& box, const Vec3& p) {
        const Bounds bounds = box.GetBounds();
        return p.x > bounds.Min().x && p.x < bounds.Max().x && p.z > bounds.Min().z && p.z < bounds.Max().z;
    }
    CapsuleCharacter* character = nullptr;
    WalkAbility* walk = nullptr;
    StepUpAbility* stepUp = nullptr;
    GravityAbility* gravity = nullptr;
    std::map<std::string, BoxCollider*> boxes;
};

TEST_F(BodiesDemoTest, TheScriptedJoystickWalksAroundTheWallAndUpTheStep) {
    LoadDemo();
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(Testing::RepoContent() + "/scripts/BodiesDemoWalk.json", script, error))
        << error;
    GetEngine().Get<InputSystem>().PlayScript(script);
    // Created after the scene has loaded, so the counts below cover only the scripted walk.
    LogCapture log(false);

    const BoxCollider& stepBox = *boxes.at("Step");
    const float stepTop = stepBox.GetBounds().Max().y;
    float deepest = 0;
    std::string deepestIn;
    int stepsOnTop = 0;
    // Starts far out of range: if the runner never comes in front of the wall, the value stays 1e9
    // and the check below 0.45 fails.
    float nearestToWall = 1e9f;
    for (int i = 0; i < 1000; ++i) {
        Step(1, step);
        // Overlap is measured after each step rather than once at the end, because a capsule that
        // sank into a box and was pushed out again would look fine in its final position. The box
        // name and step number are kept for the failure message.
        for (const auto& [name, box] : boxes) {
            const float depth = Depth(*box);
            if (depth > deepest) {
                deepest = depth;
                deepestIn = name + " at step " + std::to_string(i);
            }
        }
        const Vec3 p = character->GetTransform().Position();
        // The runner's position rests groundSkin above what it stands on, so standing on the box
        // gives a y above stepTop and the strict comparison holds. More than 20 such steps means
        // over 0.4 s up there, not a brief touch.
        if (Over(stepBox, p) && p.y > stepTop) ++stepsOnTop;
        const Bounds wall = boxes.at("Wall")->GetBounds();
        // The gap runs from the runner's position to the wall's low-z face. It counts only while x
        // is below the wall's far side: once the runner has gone round and its z grows past that
        // face, the difference turns negative and would pass as a close approach.
        if (p.x < wall.Max().x) nearestToWall = std::min(nearestToWall, wall.Min().z - p.z);
    }
    EXPECT_LT(deepest, 1e-3f) << "inside " << deepestIn;
    EXPECT_LT(nearestToWall, 0.45f) << "walked up to the wall";
    EXPECT_GT(stepsOnTop, 20) << "stood on the step";
    EXPECT_GE(walk->StartCount(), 1);
    EXPECT_GE(stepUp->Climbs(), 1);
    // A start without a climb is an attempt that was given up, so the starts must outnumber the
    // climbs.
    EXPECT_GT(stepUp->StartCount(), stepUp->Climbs()) << "tried the wall too, which is too high";
    EXPECT_GE(gravity->StartCount(), 1) << "fell off the step's far edge";
    EXPECT_GE(gravity->Landings(), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "stepped up"), stepUp->Climbs());
    EXPECT_GE(log.Count(LogLevel::Message, "landed after a fall"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    const Vec3 end = character->GetTransform().Position();
    EXPECT_NEAR(end.y, groundSkin, 1e-3f) << "back on the floor";
    EXPECT_FALSE(walk->activated) << "the finger lifted";
}

// In a window the mouse is the finger: a drag walks the runner the way it points.
TEST_F(BodiesDemoTest, AMouseDragWalksTheRunner) {
    LoadDemo();
    auto& input = GetEngine().Get<InputSystem>();
    const Vec3 start = character->GetTransform().Position();
    input.FeedMouseButton(0, true, 400, 500);
    // The press gets a frame of its own, so the move that follows is read as a drag from (400,
    // 500), 200 pixels to the right.
    Step(1, step);
    input.FeedMouseMove(600, 500);
    Step(25, step);
    EXPECT_TRUE(walk->activated);
    const Vec3 moved = character->GetTransform().Position() - start;
    // 25 steps are 0.5 s, so this asks for an average speed above 2 units a second.
    EXPECT_GT(moved.x, 1.0f) << "dragged right, walked right";
    EXPECT_NEAR(moved.z, 0, 1e-3f);
    EXPECT_GT(character->GetTransform().Forward().x, 0.99f) << "facing the way it walks";
    input.FeedMouseButton(0, false, 600, 500);
    // These steps let the release reach the walk before the resting position is sampled; sampling
    // earlier could catch the last of the movement.
    Step(2, step);
    EXPECT_FALSE(walk->activated);
    const Vec3 stopped = character->GetTransform().Position();
    Step(10, step);
    EXPECT_EQ(character->GetTransform().Position(), stopped);
}

TEST_F(BodiesDemoTest, AStepTooHighStaysInTheWay) {
    LoadDemo();
    // Straight at the ledge (0.8 high, above the 0.5 a step may be) from below it.
    character->GetTransform().SetPosition({-3.5f, groundSkin, 3.5f});
    // While a joystick is set the walk takes its input from there, so it is cleared first to let
    // the moveInput written next stand. {0, 1} heads towards +z, where the ledge is.
    walk->joystick.Reset();
    walk->moveInput = {0, 1};
    Step(60, step);
    const Vec3 p = character->GetTransform().Position();
    // Height and climb count are checked together: the runner must neither be lifted nor have a
    // climb recorded during the 1.2 s it pushes.
    EXPECT_NEAR(p.y, groundSkin, 1e-3f);
    EXPECT_LT(p.z, boxes.at("Ledge")->GetBounds().Min().z) << "stopped at its face";
    EXPECT_EQ(stepUp->Climbs(), 0);
    EXPECT_LT(Depth(*boxes.at("Ledge")), 1e-3f);
}

} // namespace
