/*
 * Runs a camera manager through engine frames and checks switching, blend timing, view shakes,
 * lookup and asset loading. The fixture puts the real camera, the brain and the manager on one
 * object; tests add managed cameras, request transitions and advance time with Step. Sixty steps
 * make one second, so deadlines are checked just before and just after. Timing tests call Start
 * first, because a switch with no current camera finishes at once and leaves no blend to measure.
 */
#include "cameras/CameraManager.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "cameras/CameraManagerExampleUI.h"
#include "cameras/ManagedCamera.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::CameraManager;

namespace {
using Testing::EngineTest;
using Types = Transition::UpdateDurationTypes;

// The sine argument halfway through a one-second ease: after 30 frames an ease-in reads sin(pi/4),
// about 0.707, and a fade-out reads 1 - 0.707, about 0.293.
constexpr float quarterTurn = std::numbers::pi_v<float> / 4;

// Counts its activation hooks.
class RecordingCamera : public ManagedVirtualCamera {
    GRAVIK_OBJECT(RecordingCamera, ManagedVirtualCamera)
public:
    int activated = 0, deactivated = 0;
    void OnActivate() override { ++activated; }
    void OnDeactivate() override { ++deactivated; }
};
GRAVIK_REGISTER(RecordingCamera, "Tests.RecordingCamera")

class CameraManagerTest : public EngineTest {
protected:
    CameraManagerTest() {
        GameObject& go = Make("Main Camera");
        real = &go.AddComponent<Camera>();
        brain = &go.AddComponent<CameraBrain>();
        manager = &go.AddComponent<CameraManager>();
    }
    template <class T = ManagedVirtualCamera>
    T& MakeManaged(const std::string& name, Vec3 at = Vec3(0), bool stay = false) {
        // Created inactive so that the position, the virtual camera and stayActivate are in place
        // before SetActive wakes the components and the camera registers.
        GameObject& go = GameObject::CreateInactive(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<VirtualCamera>();
        T& managed = go.AddComponent<T>();
        managed.stayActivate = stay;
        go.SetActive(true);
        return managed;
    }
    // Makes `camera` current with the very first switch.
    void Start(ManagedCamera& camera) {
        // With no current camera this completes at once, so the 0.5 leaves no running blend. The
        // frame after it lets the brain put the real camera on the new rig, where later blends
        // start.
        camera.Transition(0.5f);
        Step();
    }

    Camera* real = nullptr;
    CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, RegistrationAndTheFirstSwitch) {
    RecordingCamera& a = MakeManaged<RecordingCamera>("A");
    ManagedVirtualCamera& stay = MakeManaged("Stay", {}, true);
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(manager->ManagedCamera().size(), 2u);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf()) << "not current: put away";
    EXPECT_EQ(a.deactivated, 1);
    EXPECT_TRUE(stay.GetGameObject().ActiveSelf());
    EXPECT_EQ(a.RigCamera()->Priority(), -1);
    EXPECT_EQ(stay.VirtualCamera(), stay.RigCamera());
    bool done = false;
    a.Transition(2, [&] { done = true; });
    EXPECT_TRUE(done) << "the first switch calls back at once";
    // Two seconds were asked for, yet progression is 1 straight away; the two seconds still reach
    // the brain's default blend, checked below.
    EXPECT_EQ(manager->CurrentTransition()->progression, 1);
    EXPECT_EQ(manager->CurrentManagedCamera(), &a);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    EXPECT_EQ(a.activated, 1);
    EXPECT_EQ(a.RigCamera()->Priority(), 1);
    EXPECT_EQ(brain->DefaultBlend().time, 2);
    ManagedVirtualCamera& eager = [&]() -> ManagedVirtualCamera& {
        GameObject& go = GameObject::CreateInactive("Eager");
        go.AddComponent<VirtualCamera>();
        ManagedVirtualCamera& m = go.AddComponent<ManagedVirtualCamera>();
        // Has to be set while the object is inactive: waking then makes this camera current in
        // place of A, with no Transition call.
        m.setCurrentAtAwake = true;
        go.SetActive(true);
        return m;
    }();
    EXPECT_EQ(manager->CurrentManagedCamera(), &eager);
}

TEST_F(CameraManagerTest, TransitionToTheCurrentCameraNeverCallsBack) {
    ManagedVirtualCamera& a = MakeManaged("A");
    Start(a);
    LogCapture log;
    bool called = false;
    manager->Transition(&a, 2.0f, [&] { called = true; });
    // 200 frames outlast the 120 that two seconds need, so a callback that was merely late would
    // show up too.
    Step(200);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogLevel::Debug, "already the current camera"), 1);
}

TEST_F(CameraManagerTest, ASecondTransitionSupersedesTheFirstsCallback) {
    ManagedVirtualCamera& a = MakeManaged("A");
    ManagedVirtualCamera& b = MakeManaged("B", {5, 0, 0});
    ManagedVirtualCamera& c = MakeManaged("C", {-5, 0, 0});
    Start(a);
    Time::SetTimeScale(0.25f); // the wait runs on real time
    int first = 0, second = 0;
    b.Transition(1, [&] { ++first; });
    Step(18);
    c.Transition(1, [&] { ++second; });
    EXPECT_FALSE(b.GetGameObject().ActiveSelf());
    // C's second starts at its own request, so 59 frames fall short and 61 are enough. In scaled
    // time those 61 frames would count as only about 15.
    Step(59);
    EXPECT_EQ(second, 0);
    Step(2);
    EXPECT_EQ(second, 1);
    // This is 139 frames after B's request, far beyond its one second, so a zero count means the
    // callback was dropped and not just delayed.
    Step(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(manager->CurrentManagedCamera(), &c);
}

// A limit and the duration it gives for a distance of 20 at speed 5: 20 / 5 = 4 seconds without a
// limit, cut to 1 by a limit of 1.
struct SpeedCase {
    float maxDuration;
    float expected;
};
class TransitionBySpeed : public CameraManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TransitionBySpeed, DurationIsDistanceOverSpeedCappedByTheLimit) {
    ManagedVirtualCamera& a = MakeManaged("A");
    ManagedVirtualCamera& far = MakeManaged("Far", {0, 0, 20});
    Start(a);
    EXPECT_EQ(real->GetTransform().Position(), Vec3(0)) << "the brain put the real camera on A";
    EXPECT_FLOAT_EQ(manager->DurationFromSpeed(&far, 5, GetParam().maxDuration), GetParam().expected);
    bool done = false;
    far.TransitionBySpeed(5, GetParam().maxDuration, [&] { done = true; });
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), GetParam().expected);
    // For 4 seconds this runs 239 frames and the next two reach 241; for 1 second it is 59 and 61.
    Step(static_cast<int>(GetParam().expected * 60) - 1);
    EXPECT_FALSE(done);
    Step(2);
    EXPECT_TRUE(done);
}
INSTANTIATE_TEST_SUITE_P(Limits, TransitionBySpeed,
                         ::testing::Values(SpeedCase{CameraManager::noLimit, 4}, SpeedCase{1, 1}));

struct RescaleCase {
    Types type;
    float duration;
    float expectedDuration;
    float expectedBlended;
};
class Rescale : public CameraManagerTest, public ::testing::WithParamInterface<RescaleCase> {};

TEST_P(Rescale, HalfASecondIntoATwoSecondBlend) {
    ManagedVirtualCamera& a = MakeManaged("A");
    ManagedVirtualCamera& b = MakeManaged("B", {10, 0, 0});
    Start(a);
    b.Transition(2.0f);
    Step(30);
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    // The blend stands at 0.5 of 2 seconds, a quarter of the way. Rescaling keeps that quarter, so
    // the picture does not jump: 3 seconds gives 0.75 elapsed, 0.1 gives 0.025.
    manager->UpdateCurrentTransitionDuration(GetParam().duration, GetParam().type);
    EXPECT_NEAR(brain->ActiveBlend()->duration, GetParam().expectedDuration, 1e-5);
    EXPECT_NEAR(brain->ActiveBlend()->timeBlended, GetParam().expectedBlended, 1e-4);
}
// Shorter accepts only a value below the current 2 seconds and Longer only one above it; otherwise
// the blend keeps its 2 and 0.5.
INSTANTIATE_TEST_SUITE_P(Types, Rescale,
                         ::testing::Values(RescaleCase{Types::Shorter, 0.1f, 0.1f, 0.025f},
                                           RescaleCase{Types::Shorter, 3, 2, 0.5f},
                                           RescaleCase{Types::Longer, 0.1f, 2, 0.5f},
                                           RescaleCase{Types::Longer, 3, 3, 0.75f},
                                           RescaleCase{Types::Both, 0.1f, 0.1f, 0.025f}));

TEST_F(CameraManagerTest, RescalingWithoutARunningBlendDoesNothing) {
    ManagedVirtualCamera& a = MakeManaged("A");
    Start(a);
    manager->UpdateCurrentTransitionDuration(5);
    EXPECT_EQ(brain->ActiveBlend(), nullptr);
}

TEST_F(CameraManagerTest, EndlessEaseInOutShakeEasesInHoldsAndFadesOut) {
    ManagedVirtualCamera& a = MakeManaged("A");
    Start(a);
    // No duration is passed, which makes the shake endless. An EaseInOut then starts as a
    // one-second EaseIn, as there is no known end to ease towards before Stop is called.
    Ref<Shake> s =
        manager->ShakePlay(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Sin, {1, 0, 0}, {0, 0, 0}, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->smooth, Shake::SmoothTypes::EaseIn);
    EXPECT_EQ(s->duration, 1);
    Step(30);
    EXPECT_NEAR(s->Amplitude({1, 0, 0}).x, std::sin(quarterTurn), 1e-3);
    EXPECT_TRUE(real->HasViewMatrixOverride());
    Step(150);
    EXPECT_NEAR(s->Amplitude({1, 0, 0}).x, 1, 1e-6) << "holds its full amplitude";
    // Transforming the origin yields the bare translation. With a move extent of 1 at full
    // amplitude that is the sine of (time + seed) * speed; magnitudes are compared, so the sign is
    // left open.
    Vec4 offset = s->ComputeMatrix() * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(std::abs(offset.x), std::abs(std::sin((static_cast<float>(Time::Now()) + s->seed.x) * 3)),
                1e-3);
    // Passing false asks for a fade instead of a cut. It takes one second: halfway at 30 frames,
    // gone from the list after 61.
    s->Stop(false);
    Step(30);
    EXPECT_NEAR(s->Amplitude({1, 0, 0}).x, 1 - std::sin(quarterTurn), 1e-3);
    Step(31);
    EXPECT_TRUE(CameraManager::Shakes().empty());
    EXPECT_FALSE(s) << "the handle of an ended shake reads as empty";
    EXPECT_FALSE(real->HasViewMatrixOverride()) << "the default view comes back";

    manager->ShakePlay(
        *Shake::Create(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Perlin, {1, 1, 1}, {5, 5, 5}, 2));
    Step();
    manager->ShakeStopAll(true);
    Step();
    EXPECT_TRUE(CameraManager::Shakes().empty()) << "an immediate stop ends it on the next frame";
}

TEST_F(CameraManagerTest, RemovingOneOfTwoShakesComposesTheOther) {
    ManagedVirtualCamera& a = MakeManaged("A", {0, 1, -4});
    Start(a);
    // Half a second is 30 frames, so the 31 steps below end this shake while the other carries on.
    Ref<Shake> timed = manager->ShakePlay(Shake::SmoothTypes::EaseOut, Shake::NoiseTypes::Sin, {2, 0, 0},
                                          {0, 0, 0}, 1, 0.5f);
    Ref<Shake> endless =
        manager->ShakePlay(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Sin, {0, 1, 0}, {3, 0, 0}, 2);
    ASSERT_TRUE(timed);
    Step(31);
    ASSERT_EQ(CameraManager::Shakes().size(), 1u);
    EXPECT_FALSE(timed) << "the timed shake ended: its handle reads as empty, never dangles";
    ASSERT_TRUE(endless);
    // The rightmost factor applies first: world to camera space, then a flip of the z axis, then
    // the shake, which therefore acts in view space.
    Mat4 expected =
        endless->ComputeMatrix() * glm::scale(Mat4(1), Vec3(1, 1, -1)) * real->GetTransform().WorldToLocal();
    ASSERT_TRUE(real->HasViewMatrixOverride());
    Mat4 view = real->ViewMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(view[c][r], expected[c][r], 1e-5);
    EXPECT_EQ(real->GetTransform().Position(), Vec3(0, 1, -4)) << "shakes never move the camera object";
}

TEST_F(CameraManagerTest, UnknownNamesAndIndexesAreLogged) {
    // Both share a name, so only the index can reach the first one; indexes follow the order of
    // registration.
    ManagedVirtualCamera& first = MakeManaged("Twin");
    ManagedVirtualCamera& second = MakeManaged("Twin");
    LogCapture log;
    EXPECT_EQ(manager->GetManagedCamera("Twin"), &second) << "searched from the last";
    EXPECT_EQ(manager->GetManagedCamera(0), &first);
    EXPECT_EQ(manager->GetManagedCamera("Sphere"), nullptr);
    EXPECT_EQ(manager->GetManagedCamera(2), nullptr);
    EXPECT_EQ(manager->GetManagedCamera(-1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to find camera Sphere!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to find camera at index 2!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to find camera at index -1!"), 1);
}

TEST_F(CameraManagerTest, ADestroyedCurrentCameraIsForgotten) {
    ManagedVirtualCamera& a = MakeManaged("Level camera");
    ManagedVirtualCamera& next = MakeManaged("Next level camera", {3, 0, 0});
    Start(a);
    Destroy(a.GetGameObject());
    // After this frame the manager has dropped both its current camera and the list entry, so
    // neither refers to the destroyed object.
    Step();
    EXPECT_EQ(manager->CurrentManagedCamera(), nullptr);
    EXPECT_EQ(manager->ManagedCamera().size(), 1u);
    bool done = false;
    next.Transition(1, [&] { done = true; });
    EXPECT_TRUE(done) << "with no current camera the switch is a first switch";
    Step(61); // the rig still blends from the last picture
    EXPECT_EQ(real->GetTransform().Position(), Vec3(3, 0, 0));
}

TEST_F(CameraManagerTest, NonPositiveSpeedIsBadInput) {
    ManagedVirtualCamera& a = MakeManaged("A", {0, 0, 10});
    LogCapture log;
    // Speed 0 gives no finite duration, so the limit of 2 comes back; a negative speed without a
    // limit gives 0. Both calls log a warning.
    EXPECT_EQ(manager->DurationFromSpeed(&a, 0, 2), 2);
    EXPECT_EQ(manager->DurationFromSpeed(&a, -1), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST_F(CameraManagerTest, AssetsLoadFromData) {
    std::string error;
    Transition t;
    ASSERT_TRUE(FromJsonString(
        R"({"type": "BrelkTools.CameraManager.Transition", "duration": 1.5, "style": 6})", t, error))
        << error;
    EXPECT_EQ(t.Duration(), 1.5f);
    EXPECT_EQ(t.Style(), 6);
    Shake s;
    ASSERT_TRUE(FromJsonString(R"({"smooth": "EaseInOut", "noise": "Sin", "moveExtent": [0.2, 0.2, 0],
        "speed": 20, "duration": 0.3})",
                               s, error))
        << error;
    EXPECT_EQ(s.smooth, Shake::SmoothTypes::EaseInOut);
    EXPECT_EQ(s.noise, Shake::NoiseTypes::Sin);
    EXPECT_FLOAT_EQ(Shake::ApplyEaseOutSin(2, 4, 1), 4);
    // Whole, fractional and negative inputs: the noise has to stay within 0 to 1 and repeat for
    // equal arguments.
    for (float x : {0.0f, 0.3f, 17.5f, -4.2f}) {
        float n = PerlinNoise(x, x);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
        EXPECT_EQ(n, PerlinNoise(x, x));
    }
}

TEST_F(CameraManagerTest, ExamplePanelButtonsDriveTheManager) {
    MakeManaged("Start");
    ManagedVirtualCamera& second = MakeManaged("Second", {4, 0, 0});
    ManagedVirtualCamera& sphere = MakeManaged("Sphere", {0, 0, 10});
    GameObject& panel = Make("Panel");
    auto& ui = panel.AddComponent<CameraManagerExampleUI>();
    // Kept disabled while its buttons and assets are filled in, so that enabling it finds them
    // set.
    ui.SetEnabled(false);
    auto button = [&](const char* name) { return &Make(name, &panel.GetTransform()).AddComponent<Button>(); };
    ui.buttonOverrideTransition = button("Override");
    ui.buttonSpeedTransition = button("Speed");
    ui.buttonShortenTransition = button("Shorten");
    ui.buttonShake = button("Shake");
    auto quick = Transition::Create(0.25f, 6);
    // The panel gets a bare pointer; quick has to stay alive for as long as the buttons are used.
    ui.overrideTransition = quick.get();
    auto shake = Shake::Create(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Sin, {1, 0, 0}, {}, 1);
    ui.shake = shake.get();
    ui.SetEnabled(true);
    ui.buttonOverrideTransition->onClick.Invoke();
    EXPECT_EQ(manager->CurrentManagedCamera(), &second);
    EXPECT_EQ(brain->DefaultBlend().style, 6);
    // This frame puts the real camera on Second, so the Speed switch has a picture to blend from
    // and Shorten finds a running blend ten frames later.
    Step();
    ui.buttonSpeedTransition->onClick.Invoke();
    EXPECT_EQ(manager->CurrentManagedCamera(), &sphere);
    ui.buttonShake->onClick.Invoke();
    EXPECT_EQ(CameraManager::Shakes().size(), 1u);
    Step(10);
    ui.buttonShortenTransition->onClick.Invoke();
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->duration, 0.1f);
}

TEST_F(CameraManagerTest, ShippedCameraAssetsLoad) {
    LogCapture log;
    auto* transition = GetEngine().Assets().Load<Transition>("cameras/DefaultTransition.json");
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->Style(), 1);
    for (const char* path : {"cameras/ShakeShot.json", "cameras/ShakeExplosion.json"}) {
        Shake* shake = GetEngine().Assets().Load<Shake>(path);
        ASSERT_NE(shake, nullptr) << path;
        // Not looping and with a positive duration, a shake ends by itself without a Stop call.
        EXPECT_FALSE(shake->loop);
        EXPECT_GT(shake->duration, 0);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
