/*
 * Checks how an Animator runs a controller: parameters and triggers pick transitions, transitions
 * change the state, and the state's time, blend and hand poses are read back. Most tests build an
 * animator through the fixture, set parameters, advance the engine by a number of frames with
 * Step, and compare the state with values worked out from 1/60 s frames. Controllers come either
 * from JSON assets or from code, where they are filled in before SetController. The hand tests add
 * a Behaviour that sets goals from the IK callback, so they also cover the path from the animator
 * to other components on its object.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace AnimTests {

/// Reaches both hands towards `goal` with `weight` from the IK callback, counting its calls.
class HandReacher : public Behaviour {
    GRAVIK_OBJECT(HandReacher, Behaviour)

public:
    Vec3 goal{0};
    float weight = 0;
    int calls = 0;
    // Stays -1 until the callback has run, so a real layer 0 can be told from no call at all.
    int lastLayer = -1;
    void OnAnimatorIK(int layer) override {
        ++calls;
        lastLayer = layer;
        // The object must also carry an Animator, since the result is dereferenced without a
        // check.
        auto& animator = *GetGameObject().GetComponent<Animator>();
        for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            animator.SetIKPosition(g, goal);
            animator.SetIKPositionWeight(g, weight);
            // The rotation goal is fixed, unlike the position goal. AnimatorIKTest builds its
            // expected rotation from the same angles, so the two must change together.
            animator.SetIKRotation(g, Math::Euler({0, 90, 0}));
            animator.SetIKRotationWeight(g, weight);
        }
    }
};
GRAVIK_REGISTER(HandReacher, "AnimTests.HandReacher")

namespace {

// The frame length the expectations assume: Step(n) moves the clock on by n / 60 s, so 30 steps
// are half a second.
constexpr float frame = 1.0f / 60.0f;

class AnimatorTest : public Testing::EngineTest {
protected:
    // Loads the controller before it makes the object. The check is an EXPECT because gtest's
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // reference.
    Animator& MakeAnimator(const char* controllerPath = "animators/CrowdMember.json") {
        auto* c = GetEngine().Assets().Load<AnimatorController>(controllerPath);
        EXPECT_NE(c, nullptr) << controllerPath;
        Animator& a = Make("Runner").AddComponent<Animator>();
        a.SetController(c);
        return a;
    }
    /// A controller made in code, registered so that it lives as long as the engine.
    AnimatorController& MakeController() {
        // Two bare states and no transitions; each test adds its own. An animator starts in the
        // first one, A, which the tests rely on when they expect "still in A".
        auto c = std::make_unique<AnimatorController>();
        c->states = {{.name = "A"}, {.name = "B"}};
        // Ownership moves to the asset store, so the returned reference outlives this function.
        // The serial number keeps the names apart when a test makes several controllers: test/0,
        // test/1 and so on.
        return static_cast<AnimatorController&>(
            GetEngine().Assets().Add("test/" + std::to_string(serial++), std::move(c)));
    }
    int serial = 0;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    Animator& a = MakeAnimator();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(a.GetFloat("FallDirectionY"), -1.0f);
    EXPECT_FALSE(a.GetTrigger("Move"));
    EXPECT_FALSE(a.IsInTransition());
}

// Setting a trigger changes nothing by itself: it reads as set until the next frame evaluates the
// transitions. The second Step shows that the used trigger does not fire anything again.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator& a = MakeAnimator();
    a.SetTrigger("Move");
    EXPECT_TRUE(a.GetTrigger("Move"));
    Step();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));
    EXPECT_FALSE(a.GetTrigger("Move")) << "consumed when the transition fired";
    Step();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));
}

TEST_F(AnimatorTest, TriggerThatFiresNothingStaysSetUntilReset) {
    Animator& a = MakeAnimator();
    a.SetTrigger("Move");
    Step();
    a.SetTrigger("Move"); // already running: an any-state transition does not re-enter by default
    Step(3);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));
    EXPECT_TRUE(a.GetTrigger("Move"));
    a.ResetTrigger("Move");
    EXPECT_FALSE(a.GetTrigger("Move"));
}

// Move is set first, yet Fall wins, so the order in the controller decides and not the order of
// the SetTrigger calls. One frame takes one transition, which leaves Move set.
TEST_F(AnimatorTest, AnyStateTransitionsAreTriedInFileOrderAndOnlyOneFires) {
    Animator& a = MakeAnimator();
    a.SetTrigger("Move");
    a.SetTrigger("Fall"); // listed first in the controller
    Step();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Fall"));
    EXPECT_TRUE(a.GetTrigger("Move")) << "the transition that did not fire keeps its trigger";
}

// One row of the condition table: a parameter P of the given type gets `value`, and the single
// transition from A to B compares it with `threshold`. The If and IfNot rows leave the threshold
// at 0.
struct ConditionCase {
    const char* name;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value; ///< set as float, int (truncated) or bool (non-zero)
    bool fires;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFiresExactlyWhenItsConditionHolds) {
    const ConditionCase& c = GetParam();
    AnimatorController& controller = MakeController();
    // The controller is complete before SetController sees it;
    // ControllerErrorsDropOnlyTheBrokenParts shows that its contents are checked by the time that
    // call returns.
    controller.parameters = {{.name = "P", .type = c.type}};
    controller.transitions = {
        {.from = "A", .to = "B", .conditions = {{"P", c.mode, c.threshold}}, .duration = 0}};
    Animator& a = Make().AddComponent<Animator>();
    a.SetController(&controller);
    // The setter has to match the declared type, because a mistyped set only logs a warning and
    // leaves the parameter as it was.
    switch (c.type) {
    case AnimatorParameterType::Float:
        a.SetFloat("P", c.value);
        break;
    case AnimatorParameterType::Int:
        a.SetInteger("P", static_cast<int>(c.value));
        break;
    case AnimatorParameterType::Bool:
        a.SetBool("P", c.value != 0);
        break;
    case AnimatorParameterType::Trigger:
        // A trigger has no "set to false" call here, so a row with value 0 leaves it untouched.
        if (c.value != 0) a.SetTrigger("P");
        break;
    }
    Step();
    // With a duration of 0 there is no fade, so one frame is enough to be in B. A row that must
    // not fire has to stay in A.
    EXPECT_EQ(a.GetCurrentStateInfo().IsName("B"), c.fires);
}

// The rows sit on the boundaries: 0.5 is not greater than 0.5 and 0.1 is not less than 0.1, so
// both comparisons are strict. The last argument turns each row's name into the test name, which
// gtest needs to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"FloatGreater", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f,
                      0.6f, true},
        ConditionCase{"FloatNotGreater", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f,
                      0.5f, false},
        ConditionCase{"FloatLess", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.1f, 0.0f,
                      true},
        ConditionCase{"FloatNotLess", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.1f, 0.1f,
                      false},
        ConditionCase{"IntEquals", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3, 3, true},
        ConditionCase{"IntNotEquals", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3, 2, false},
        ConditionCase{"IntNotEqual", AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 3, 2, true},
        ConditionCase{"BoolIf", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 1, true},
        ConditionCase{"BoolIfUnset", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 0, false},
        ConditionCase{"BoolIfNot", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
        ConditionCase{"TriggerSet", AnimatorParameterType::Trigger, AnimatorConditionMode::If, 0, 1, true},
        ConditionCase{"TriggerUnset", AnimatorParameterType::Trigger, AnimatorConditionMode::If, 0, 0,
                      false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilTheStateHasPlayedThatFar) {
    AnimatorController& controller = MakeController();
    controller.states[0].length = 0.5f;
    // No condition is given, so only the exit time holds this transition back; 1.0 means one full
    // pass through the state's 0.5 s.
    controller.transitions = {{.from = "A", .to = "B", .exitTime = 1.0f, .duration = 0}};
    Animator& a = Make().AddComponent<Animator>();
    a.SetController(&controller);
    Step(29); // 29/60 s: 0.967 of the state
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
    // Two more frames make 31/60 s, or 1.033 of the state. Frame 30 lands exactly on 1.0, where
    // rounding could tip the result either way, so the test steps past it.
    Step(2);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
}

TEST_F(AnimatorTest, NormalisedTimeFollowsSpeedStateLengthAndSpeedParameter) {
    Animator& a = MakeAnimator();
    // Speed must be set, as its default is 0 and Run's time is multiplied by it.
    a.SetFloat("Speed", 0.5f);
    a.SetTrigger("Move");
    a.SetSpeed(2);
    Step(30); // Run: 0.6 s a cycle, × Speed 0.5 × animator speed 2
    // 30 frames are 0.5 s, times 2 times 0.5 is still 0.5 s, and 0.5 / 0.6 = 0.8333. All 30 frames
    // count, so the frame that enters Run also advances it.
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 30 * frame * 2 * 0.5f / 0.6f, 1e-4f);
    // Less than one cycle has passed, so the phase equals the normalised time.
    EXPECT_NEAR(a.GetCurrentStateInfo().Phase(), 0.8333f - 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TimeScaleStopsNormalAnimatorsButNotUnscaledOnes) {
    Animator& normal = MakeAnimator();
    Animator& unscaled = MakeAnimator();
    unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
    // The scale is global and hits both animators; only the update mode set above tells them
    // apart. The unscaled one reaches 0.5 s / 2 s = 0.25.
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_FLOAT_EQ(normal.GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 30 * frame / 2.0f, 1e-4f); // Idle: 2 s
}

TEST_F(AnimatorTest, CycleOffsetIsAddedWhenTheStateIsEntered) {
    Animator& a = MakeAnimator("animators/Opponent.json");
    a.SetFloat("CycleOffset", 0.25f);
    a.SetFloat("Speed", 0); // standing: time does not move
    a.SetTrigger("Move");
    Step(5);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));
    // Speed 0 adds nothing over the five frames, so exactly 0.25 shows that the offset is applied
    // once on entry, not once per frame, and is not scaled by the speed.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsParametersStateAndTime) {
    Animator& a = MakeAnimator();
    a.SetFloat("Speed", 1);
    a.SetTrigger("Move");
    Step(6);
    float before = a.GetCurrentStateInfo().normalizedTime;
    a.SetEnabled(false);
    // Parameters can still be written while the animator is disabled; only the evaluation of
    // transitions and time stands still.
    a.SetTrigger("Fall");
    a.SetFloat("FallDirectionX", 0.5f);
    Step(10);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, before);
    EXPECT_TRUE(a.GetTrigger("Fall"));
    a.SetEnabled(true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1);
    Step();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Fall"))
        << "the trigger set while off fires once it runs again";
    // X is the value set while disabled and Y is the parameter's default of -1, so the pair also
    // shows that enabling did not reset the parameters.
    EXPECT_EQ(a.Pose().direction, Vec2(0.5f, -1.0f)) << "Fall blends the fall direction pair";
}

TEST_F(AnimatorTest, DeactivatedObjectStopsAnimatingAndResumesWhereItWas) {
    Animator& a = MakeAnimator();
    a.SetFloat("Speed", 1);
    a.SetTrigger("Move");
    Step(3);
    float before = a.GetCurrentStateInfo().normalizedTime;
    a.GetGameObject().SetActive(false);
    Step(5);
    a.GetGameObject().SetActive(true);
    // Read before any further Step, so the time must match exactly: the five frames while inactive
    // added nothing, and reactivation did not restart the state.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, before);
    // Deactivating and activating again must leave one registration, not two, or the animator
    // would be counted twice.
    EXPECT_EQ(GetEngine().Get<AnimationSystem>().AnimatorCount(), 1);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePreviousStateOverTheTransitionDuration) {
    Animator& a = MakeAnimator(); // Idle -> Run fades over 0.15 s
    a.SetTrigger("Move");
    Step(3);
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetPreviousStateInfo().IsName("Idle"));
    // Three frames are 0.05 s of a 0.15 s fade, so the blend is one third. Ten frames in all are
    // 0.167 s, past the end, and the blend stays at 1.
    EXPECT_NEAR(a.Pose().blend, 3 * frame / 0.15f, 1e-4f);
    Step(7);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_FLOAT_EQ(a.Pose().blend, 1);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerNameAndChangeNothing) {
    Animator& a = MakeAnimator();
    // The capture has to exist before the calls whose warnings it counts.
    LogCapture log;
    a.SetFloat("Jump", 1);
    a.SetFloat("Jump", 2);
    // An unknown float reads as 0, whatever was passed to the setter.
    EXPECT_FLOAT_EQ(a.GetFloat("Jump"), 0);
    a.SetTrigger("Hop");
    a.SetFloat("Move", 1); // a trigger
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Jump\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Hop\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Move\" is a Trigger, not a Float"), 1);
    // Both animators load the same path and so share one controller, which is why the second one
    // adds no warning for Jump.
    Animator& other = MakeAnimator();
    other.SetFloat("Jump", 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Jump\""), 1)
        << "once per name and controller, not per animator";
}

TEST_F(AnimatorTest, AnimatorWithoutControllerIgnoresEverything) {
    LogCapture log;
    Animator& a = Make().AddComponent<Animator>();
    a.SetTrigger("Move");
    a.Play("Run");
    Step(2);
    // Index -1 stands for having no state at all.
    EXPECT_EQ(a.GetCurrentStateInfo().index, -1);
    EXPECT_FALSE(a.GetTrigger("Move"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, ControllerErrorsDropOnlyTheBrokenParts) {
    AnimatorController& controller = MakeController();
    controller.parameters = {{.name = "Go", .type = AnimatorParameterType::Trigger}};
    controller.transitions = {
        {.from = "A", .to = "Nowhere"},
        {.from = "A", .to = "B", .conditions = {{"Missing", AnimatorConditionMode::If, 0}}},
        {.from = "A", .to = "B", .conditions = {{"Go", AnimatorConditionMode::If, 0}}}};
    controller.states[0].speedParameter = "Go"; // not a float
    LogCapture log;
    Animator& a = Make().AddComponent<Animator>();
    a.SetController(&controller);
    // One error each for the unknown target state, the unknown condition parameter and the speed
    // parameter that is not a Float.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    Step();
    // Neither broken transition may fire in this frame. The sound one between the same states
    // still works once Go is set.
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
    a.SetTrigger("Go");
    Step();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRebindRestoresDefaults) {
    Animator& a = MakeAnimator();
    a.Play("Dance", 0.5f);
    // Play and Rebind take effect at once; no Step is needed before reading the state.
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Dance"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);
    a.SetFloat("Speed", 3);
    a.Rebind();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0);
}

class AnimatorIKTest : public AnimatorTest, public ::testing::WithParamInterface<float> {};

TEST_P(AnimatorIKTest, HandsMoveTowardsTheirGoalsByTheGoalWeight) {
    float weight = GetParam();
    Animator& a = MakeAnimator();
    a.GetTransform().SetPosition({10, 0, 5});
    a.SetSpeed(0); // a frozen pose: both frames rest the hands at the same place
    auto& reacher = a.GetGameObject().AddComponent<AnimTests::HandReacher>();
    reacher.goal = {10, 2, 7};
    // The first frame runs with weight 0, which leaves the hands at rest, so the rest pose can be
    // recorded before the real weight is applied.
    reacher.weight = 0;
    Step();
    Vec3 rest[2] = {a.HandPosition(AvatarIKGoal::LeftHand), a.HandPosition(AvatarIKGoal::RightHand)};
    Quat restRotation = a.HandRotation(AvatarIKGoal::LeftHand);
    reacher.weight = weight;
    Step();
    for (int h = 0; h < 2; ++h) {
        // A straight blend: at weight 0.5 the hand ends half-way between its rest position and the
        // goal, at 1 on the goal.
        Vec3 expected = rest[h] + (reacher.goal - rest[h]) * weight;
        Vec3 got = a.HandPosition(h == 0 ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand);
        EXPECT_NEAR(glm::distance(got, expected), 0, 1e-4f) << "hand " << h;
    }
    // The rest rotation was taken from the left hand but is compared with the right one, so this
    // relies on both hands resting at the same rotation.
    Quat want = Math::Slerp(restRotation, Math::Euler({0, 90, 0}), weight);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(a.HandRotation(AvatarIKGoal::RightHand), want)), 1, 1e-5f);
    // Two frames gave two calls, so the callback runs once per frame for the controller's single
    // layer 0.
    EXPECT_EQ(reacher.calls, 2);
    EXPECT_EQ(reacher.lastLayer, 0);
}

// The names become Percent0, Percent50 and Percent100, because a decimal point is not allowed in a
// gtest name.
INSTANTIATE_TEST_SUITE_P(Weights, AnimatorIKTest, ::testing::Values(0.0f, 0.5f, 1.0f), [](const auto& row) {
    return "Percent" + std::to_string(static_cast<int>(row.param * 100));
});

TEST_F(AnimatorTest, RestHandsFollowTheObjectAndIKCallbackSkipsDisabledComponents) {
    Animator& a = MakeAnimator();
    auto& reacher = a.GetGameObject().AddComponent<AnimTests::HandReacher>();
    reacher.SetEnabled(false);
    a.GetTransform().SetPosition({0, 0, 100});
    Step();
    EXPECT_EQ(reacher.calls, 0);
    // The hand is expected close to the object's z of 100, so the rest pose is placed in world
    // space by the object's transform even when no IK runs.
    EXPECT_NEAR(a.HandPosition(AvatarIKGoal::RightHand).z, 100.1f, 0.05f);
    EXPECT_NEAR(a.HandPosition(AvatarIKGoal::RightHand).x, 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, FieldsReadFromJsonWithTheControllerByPath) {
    Animator& a = Make().AddComponent<Animator>();
    std::string error;
    // Turns a reference in the JSON, here a path string, into the loaded asset.
    JsonReader::RefResolver resolve = [this](const Json& v, std::string&) -> Object* {
        return GetEngine().Assets().Load(v.get<std::string>());
    };
    ASSERT_TRUE(
        FromJsonString(R"({"controller":"animators/Opponent.json","speed":0.5,"updateMode":"UnscaledTime"})",
                       a, error, "<animator>", resolve))
        << error;
    // Reading fills in the field; the controller it names is then passed to SetController, after
    // which its parameters can be queried.
    a.SetController(a.controller.Get());
    EXPECT_TRUE(a.HasParameter("CycleOffset"));
    EXPECT_FLOAT_EQ(a.Speed(), 0.5f);
    EXPECT_EQ(a.updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FALSE(FromJsonString(R"({"updateMode":"Sometimes"})", a, error, "<animator>", resolve));
    // The error names the JSON path of the bad field, so a mistake can be found in a larger file.
    EXPECT_NE(error.find("/updateMode"), std::string::npos) << error;
}

TEST_F(AnimatorTest, CopiesKeepControllerAndSpeed) {
    Animator& a = MakeAnimator();
    a.SetSpeed(1.5f);
    // The copy shares the controller but is a separate animator that starts in the default state.
    Animator& copy = Instantiate(a);
    EXPECT_EQ(copy.Controller(), a.Controller());
    EXPECT_FLOAT_EQ(copy.Speed(), 1.5f);
    EXPECT_TRUE(copy.GetCurrentStateInfo().IsName("Idle"));
}

} // namespace
} // namespace AnimTests
