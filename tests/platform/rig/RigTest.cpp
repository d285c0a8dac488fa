/*
 * Runs virtual cameras through the engine loop and checks where the real camera ends up. The brain
 * picks the live virtual camera by priority, blends when the choice changes, and writes position
 * and lens to the Camera beside it. Composite cameras compete as one candidate and choose or mix
 * among their child cameras. The tests therefore set up the rig, step a number of frames and read
 * the real camera's transform; a frame lasts 1/60 s, which the blend timings rely on.
 */
#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "platform/rig/BlendListCamera.h"
#include "platform/rig/Camera.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/ClearShotCamera.h"
#include "platform/rig/FreeLookCamera.h"
#include "platform/rig/MixingCamera.h"
#include "platform/rig/StateDrivenCamera.h"
#include "platform/rig/VirtualCamera.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

// Moves its object in LateUpdate: the brain, which runs after LateUpdate, must see the move.
class LateMover : public Behaviour {
    GRAVIK_OBJECT(LateMover, Behaviour)
public:
    // The second argument makes this a move along the world's z axis, whichever way the object is
    // turned.
    void LateUpdate() override { GetTransform().Translate({0, 0, 1}, true); }
};
GRAVIK_REGISTER(LateMover, "Tests.LateMover")

class RigTest : public EngineTest {
protected:
    // Each test starts with a real camera and its brain in place, so it only has to add virtual
    // cameras.
    RigTest() {
        GameObject& go = Make("Main Camera");
        go.SetTag("MainCamera");
        camera = &go.AddComponent<Camera>();
        brain = &go.AddComponent<CameraBrain>();
    }
    // Giving a parent puts the camera under a composite one, which then manages it; without a
    // parent it competes for the brain directly.
    template <class T = VirtualCamera>
    T& MakeCamera(const std::string& name, Vec3 at, int priority, Transform* parent = nullptr) {
        GameObject& go = Make(name, parent);
        go.GetTransform().SetPosition(at);
        T& c = go.AddComponent<T>();
        c.SetPriority(priority);
        return c;
    }
    Vec3 CameraAt() const { return camera->GetTransform().Position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(RigTest, FollowsTheHighestPriorityAndTheNewestOnTies) {
    VirtualCamera& a = MakeCamera("A", {1, 0, 0}, 5);
    VirtualCamera& b = MakeCamera("B", {2, 0, 0}, 7);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_EQ(CameraAt(), Vec3(2, 0, 0)) << "the first camera is cut to";
    EXPECT_FALSE(brain->IsBlending());
    // Cuts from here on, so the position can be compared exactly after a single step.
    brain->SetDefaultBlend({static_cast<int>(BlendStyle::Cut), 0});
    a.SetPriority(7);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b) << "a priority change is no activation";
    // Switching off and on counts as a new activation, which makes A the newest of the two cameras
    // at priority 7.
    a.SetEnabled(false);
    a.SetEnabled(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_EQ(CameraAt(), Vec3(1, 0, 0));
    b.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(CameraAt(), Vec3(1, 0, 0)) << "no camera: the real camera stays";
}

TEST_F(RigTest, BlendsWithTheDefaultBlendAndRescalesInPlace) {
    VirtualCamera& a = MakeCamera("A", {0, 0, 0}, 1);
    VirtualCamera& b = MakeCamera("B", {10, 0, 0}, -1);
    Step();
    brain->SetDefaultBlend({static_cast<int>(BlendStyle::Linear), 2.0f});
    // The step before made A live, so swapping the priorities now starts a blend rather than the
    // initial cut.
    b.SetPriority(2);
    a.SetPriority(-1);
    // 30 frames are 0.5 s, a quarter of the 2 s blend, so x is a quarter of the way to 10.
    Step(30);
    CameraBlend* blend = brain->ActiveBlend();
    ASSERT_NE(blend, nullptr);
    EXPECT_NEAR(blend->timeBlended, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(blend->duration, 2);
    EXPECT_NEAR(CameraAt().x, 2.5f, 1e-3);
    // Scales the elapsed time along with the duration so that the progress stays the same and the
    // camera doesn't jump: 0.5 / 2 * 0.4 = 0.1, still a quarter.
    blend->timeBlended = blend->timeBlended / blend->duration * 0.4f;
    blend->duration = 0.4f;
    // 0.1 + 17/60 is about 0.383 s of 0.4 s, so x is near 9.58 and the blend is still running.
    Step(17);
    EXPECT_NEAR(CameraAt().x, 10 * (0.1f + 17 / 60.0f) / 0.4f, 1e-2);
    // Six more frames pass the 0.4 s mark, after which the blend is gone and B is shown exactly.
    Step(6);
    EXPECT_EQ(brain->ActiveBlend(), nullptr);
    EXPECT_EQ(CameraAt(), Vec3(10, 0, 0));
}

struct StyleCase {
    BlendStyle style;
    // Expected blend weight at a quarter of the duration.
    float at25;
};
class BlendStyles : public ::testing::TestWithParam<StyleCase> {};
TEST_P(BlendStyles, WeightAtAQuarter) {
    // The curve matters to the Custom style only; the others have to ignore it.
    BlendDefinition d{static_cast<int>(GetParam().style), 1, Curve::EaseInOut(0, 0, 1, 1)};
    EXPECT_NEAR(d.Weight(0.25f), GetParam().at25, 1e-5);
    // A cut has full weight from the very start, while the other styles begin at zero.
    EXPECT_NEAR(d.Weight(0), GetParam().style == BlendStyle::Cut ? 1 : 0, 1e-6);
    EXPECT_NEAR(d.Weight(1), 1, 1e-6);
}
// With t = 0.25, EaseInOut gives 3t² - 2t³ = 0.15625 and HardIn gives t² = 0.0625. The Out styles
// mirror the In styles, so HardOut is 1 - 0.75² = 0.4375. Custom equals EaseInOut because its
// curve has that shape, and an unknown style such as 42 falls back to EaseInOut.
INSTANTIATE_TEST_SUITE_P(
    Styles, BlendStyles,
    ::testing::Values(StyleCase{BlendStyle::Cut, 1}, StyleCase{BlendStyle::EaseInOut, 0.15625f},
                      StyleCase{BlendStyle::EaseIn, 0.109375f}, StyleCase{BlendStyle::EaseOut, 0.296875f},
                      StyleCase{BlendStyle::HardIn, 0.0625f}, StyleCase{BlendStyle::HardOut, 0.4375f},
                      StyleCase{BlendStyle::Linear, 0.25f}, StyleCase{BlendStyle::Custom, 0.15625f},
                      StyleCase{static_cast<BlendStyle>(42), 0.15625f}));

TEST_F(RigTest, PlainCameraFollowsWithOffsetInTheTargetFrameAndLooksAtItsTarget) {
    GameObject& target = Make("Target");
    target.GetTransform().SetPosition({5, 0, 0});
    target.GetTransform().SetEulerAngles({0, 90, 0});
    target.AddComponent<LateMover>();
    GameObject& look = Make("Look");
    look.GetTransform().SetPosition({5, 0, 20});
    VirtualCamera& v = MakeCamera("V", {}, 1);
    v.SetFollow(&target.GetTransform());
    v.SetLookAt(&look.GetTransform());
    v.SetFollowOffset({0, 2, -10});
    v.SetFieldOfView(40);
    Step();
    // Target faces +X after turning 90 degrees about up; 10 behind it is -X. It moved 1 along z in
    // LateUpdate this very frame.
    EXPECT_NEAR(glm::length(CameraAt() - Vec3(-5, 2, 1)), 0, 1e-4);
    Vec3 forward = camera->GetTransform().Forward();
    // The aim is taken from the final camera position, after the follow offset has been applied.
    EXPECT_NEAR(Math::Angle(forward, Vec3(5, 0, 20) - CameraAt()), 0, 0.01f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_EQ(v.GetTransform().Position(), CameraAt()) << "the virtual camera stands where it shoots from";
}

TEST_F(RigTest, FreeLookOrbitsItsTarget) {
    GameObject& target = Make("Target");
    FreeLookCamera& f = MakeCamera<FreeLookCamera>("F", {}, 1);
    f.SetFollow(&target.GetTransform());
    f.radius = 4;
    f.height = 1;
    f.Orbit(90);
    Step();
    // Orbiting by 90 degrees turns the place behind the target from -Z to -X: radius 4 gives x =
    // -4, and height 1 gives y = 1.
    EXPECT_NEAR(glm::length(CameraAt() - Vec3(-4, 1, 0)), 0, 1e-4);
    // The target sits at the origin, so the negated camera position is the direction to it. No
    // look-at target was set; following is enough to aim.
    EXPECT_NEAR(Math::Angle(camera->GetTransform().Forward(), -CameraAt()), 0, 0.01f);
}

TEST_F(RigTest, ClearShotPicksTheChildWithTheBestView) {
    GameObject& target = Make("Target");
    target.GetTransform().SetPosition({0, 0, 0});
    ClearShotCamera& shot = MakeCamera<ClearShotCamera>("Shot", {}, 1);
    VirtualCamera& near = MakeCamera("Near", {0, 0, -5}, 0, &shot.GetTransform());
    VirtualCamera& far = MakeCamera("Far", {0, 0, -30}, 0, &shot.GetTransform());
    near.followOffset = far.followOffset = Vec3(0);
    shot.SetLookAt(&target.GetTransform());
    // Near is 5 units from the target and Far is 30, so Near comes closest to the preferred
    // distance.
    shot.optimalTargetDistance = 6;
    Step();
    EXPECT_EQ(shot.LiveChild(), &near);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &shot) << "children are not candidates themselves";
    // Returning true means the view is blocked. Near at z = -5 is blocked and Far at z = -30 is
    // not, so a clear view outweighs the better distance.
    shot.SetOcclusionTest([](const Vec3& from, const Vec3&) { return from.z > -10; });
    Step();
    EXPECT_EQ(shot.LiveChild(), &far);
    EXPECT_NEAR(CameraAt().z, -30, 1e-4);
}

TEST_F(RigTest, MixingCameraAveragesByWeight) {
    MixingCamera& mix = MakeCamera<MixingCamera>("Mix", {}, 1);
    MakeCamera("One", {0, 0, 0}, 0, &mix.GetTransform()).fieldOfView = 40;
    MakeCamera("Two", {8, 0, 0}, 0, &mix.GetTransform()).fieldOfView = 80;
    mix.SetWeight(0, 1);
    mix.SetWeight(1, 3);
    Step();
    // Weights 1 and 3 give x = (0 * 1 + 8 * 3) / 4 = 6 and a field of view of (40 + 80 * 3) / 4 =
    // 70.
    EXPECT_NEAR(CameraAt().x, 6, 1e-4);
    EXPECT_NEAR(camera->FieldOfView(), 70, 1e-4);
    // A negative weight counts as none, so the total is zero and there is nothing to average.
    mix.SetWeight(1, -2);
    mix.SetWeight(0, 0);
    Step();
    EXPECT_NEAR(CameraAt().x, 0, 1e-4) << "no weight shows the first child";
}

TEST_F(RigTest, StateDrivenCameraFollowsTheState) {
    StateDrivenCamera& sd = MakeCamera<StateDrivenCamera>("States", {}, 1);
    VirtualCamera& idle = MakeCamera("Idle", {1, 0, 0}, 0, &sd.GetTransform());
    VirtualCamera& run = MakeCamera("Run", {2, 0, 0}, 0, &sd.GetTransform());
    sd.instructions = {{"Idle", &idle}, {"Run", &run}};
    // Without a cut, one step after a state change would show a position between the two children.
    sd.defaultBlend = {static_cast<int>(BlendStyle::Cut), 0};
    Step();
    EXPECT_EQ(sd.LiveChild(), &idle) << "no state yet: the first child";
    std::string state = "Run";
    // The source reads the local variable by reference, so a later assignment changes the state
    // without setting the source again.
    sd.SetStateSource([&] { return state; });
    Step();
    EXPECT_EQ(CameraAt(), Vec3(2, 0, 0));
    state = "Idle";
    Step();
    EXPECT_EQ(CameraAt(), Vec3(1, 0, 0));
}

TEST_F(RigTest, BlendListPlaysItsStepsInOrder) {
    BlendListCamera& list = MakeCamera<BlendListCamera>("List", {}, 1);
    VirtualCamera& first = MakeCamera("First", {0, 0, 0}, 0, &list.GetTransform());
    VirtualCamera& second = MakeCamera("Second", {6, 0, 0}, 0, &list.GetTransform());
    // A step names its camera, how long it is held and the blend that leads into it.
    list.instructions = {{&first, 0.5f, {}}, {&second, 1, {static_cast<int>(BlendStyle::Linear), 0.5f}}};
    // 15 frames are 0.25 s, within the first step's 0.5 s.
    Step(15);
    EXPECT_EQ(list.CurrentInstruction(), 0);
    EXPECT_EQ(CameraAt(), Vec3(0));
    Step(30); // 0.75 s: half-way into the half-second blend that starts at 0.5 s
    EXPECT_EQ(list.CurrentInstruction(), 1);
    // One frame is 1/30 of the blend, or 0.2 units, so the tolerance accepts both 3.0 and 3.2.
    EXPECT_NEAR(CameraAt().x, 3.1f, 0.11f); // the blend counts the frame it starts in
    // At 1.75 s the last step's own hold of 1 s has run out as well, and the list must not start
    // over.
    Step(60);
    EXPECT_EQ(CameraAt(), Vec3(6, 0, 0)) << "stays on the last step";
}

TEST_F(RigTest, CameraViewMatrixAndOverride) {
    camera->GetTransform().SetPosition({0, 0, -10});
    Vec4 seen = camera->ViewMatrix() * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(seen.z, -10, 1e-4) << "a point ahead of the camera is at -z in view space";
    // Multiplying from the left shifts the picture in view space, after the world has been
    // transformed.
    Mat4 shaken = glm::translate(Mat4(1), Vec3(1, 0, 0)) * camera->DefaultViewMatrix();
    camera->SetViewMatrixOverride(shaken);
    EXPECT_TRUE(camera->HasViewMatrixOverride());
    EXPECT_EQ(camera->ViewMatrix(), shaken);
    camera->ResetViewMatrix();
    EXPECT_EQ(camera->ViewMatrix(), camera->DefaultViewMatrix());
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetFieldOfView(1000);
    // Out-of-range angles are clamped to 179 degrees, since a perspective projection breaks down
    // at 180.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179);
}

TEST_F(RigTest, RigCamerasLoadFromSceneData) {
    std::string error;
    VirtualCamera& v = MakeCamera("V", {}, 0);
    // Loads into a component that already exists, so the values must replace those set by
    // MakeCamera.
    ASSERT_TRUE(FromJsonString(R"({"priority": 3, "followOffset": [0, 4, -8], "fieldOfView": 50})", v, error))
        << error;
    EXPECT_EQ(v.Priority(), 3);
    EXPECT_EQ(v.FollowOffset(), Vec3(0, 4, -8));
    ASSERT_TRUE(FromJsonString(R"({"defaultBlend": {"style": 7, "time": 0.5,
        "customCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})",
                               *brain, error))
        << error;
    // The style is kept as a plain integer, the form in which the scene data gives it.
    EXPECT_EQ(brain->DefaultBlend().style, 7);
}

} // namespace
