/*
 * Checks how the run camera places the two targets that its rig camera follows and looks at. The
 * head's motion along the track goes in; the targets' position and yaw, and the rig's offset
 * scaled to the screen's ratio, come out. MakeCamera has to run after MakeLevel and before the
 * first step, because the intro places the targets. After that a test steps into play, drags the
 * head aside and compares the camera with the controller.
 */
#include "run/crowd/PlayerFollowCamera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "cameras/CameraManager.h"
#include "game/Device.h"
#include "platform/rig/VirtualCamera.h"
#include "run/RunFixture.h"

using namespace Platform;
using Gravik::Cameras::PlayerFollowCamera;

namespace {

class PlayerFollowCameraTest : public Testing::RunTest {
protected:
    /// The run camera on its own object (with its rig camera) under the level, made before the
    /// level's first frame so the intro places its targets.
    PlayerFollowCamera& MakeCamera(float xPositionFactor) {
        // Created inactive so that the rig camera and the settings below are in place before the
        // camera component wakes up. Activating the object makes the targets at once; one test
        // reads them without a step in between.
        GameObject& object = GameObject::CreateInactive("FollowCamera", &level->GetTransform());
        VirtualCamera& rig = object.AddComponent<VirtualCamera>();
        PlayerFollowCamera& camera = object.AddComponent<PlayerFollowCamera>();
        camera.rigCamera = &rig;
        camera.xPositionFactor = xPositionFactor;
        camera.followOffset = Vec3(0, 5, -10);
        object.SetActive(true);
        level->playerFollowCamera = &camera;
        return camera;
    }
    // One drag by a fraction of the screen width, positive to the right. The lift at the end is
    // only queued: the caller's next step delivers it.
    void Drag(float fraction) {
        Finger(TouchPhase::Began, 540);
        Step();
        Finger(TouchPhase::Moved, 540 + fraction * ScreenWidth());
        Step();
        Finger(TouchPhase::Ended, 540 + fraction * ScreenWidth());
    }
};

TEST_F(PlayerFollowCameraTest, TargetsAreMadeBesideTheCameraAndGivenToTheRig) {
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
    PlayerFollowCamera& camera = MakeCamera(1);
    ASSERT_NE(camera.TargetFollow(), nullptr);
    ASSERT_NE(camera.TargetLook(), nullptr);
    EXPECT_EQ(camera.TargetFollow()->GetGameObject().Name(), "FollowCamera_TargetFollow");
    EXPECT_EQ(camera.TargetLook()->GetGameObject().Name(), "FollowCamera_TargetLook");
    EXPECT_EQ(camera.TargetFollow()->Parent(), &level->GetTransform());
    EXPECT_EQ(camera.RigCamera()->Follow(), camera.TargetFollow());
    EXPECT_EQ(camera.RigCamera()->LookAt(), camera.TargetLook());
    Ref<Transform> follow = camera.TargetFollow();
    Destroy(camera.GetGameObject());
    // The targets are children of the level, not of the camera's object, so they do not vanish
    // along with it by themselves; the camera has to destroy them.
    Step();
    EXPECT_FALSE(follow) << "the targets go with the camera";
}

TEST_F(PlayerFollowCameraTest, AFactorOfZeroStaysOnTheCentreLine) {
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
    PlayerFollowCamera& camera = MakeCamera(0);
    Step(3);
    Drag(0.3f);
    Run(1.0f);
    // Makes sure the head really has left the middle, to about 0.8. Otherwise a target on the
    // centre line would prove nothing.
    ASSERT_GT(controller->XPosition(), 0.75f);
    Vec3 p = camera.TargetFollow()->Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, controller->OnSplinePosition().z, 1e-3f);
    EXPECT_EQ(camera.TargetLook()->Position(), p);
}

TEST_F(PlayerFollowCameraTest, AFullFactorCatchesUpWithTheHeadAndKeepsAStraightTrackUnturned) {
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
    PlayerFollowCamera& camera = MakeCamera(1);
    Step(3);
    Drag(0.3f);
    // Two physics steps are too few for the smoothing to catch up, so the camera must still trail
    // the head by more than 0.05.
    Step(2, Time::FixedDeltaTime());
    float early = camera.XPosition();
    EXPECT_LT(early, controller->XPosition() - 0.05f) << "smoothed, not glued";
    Run(3.0f);
    EXPECT_NEAR(camera.XPosition(), controller->XPosition(), 1e-3f);
    EXPECT_NEAR(camera.TargetFollow()->Position().x, controller->GetTransform().Position().x, 0.05f);
    Quat r = camera.TargetFollow()->Rotation();
    // A quaternion and its negative are the same rotation, so only the size of w matters: 1 means
    // no turn at all.
    EXPECT_NEAR(std::fabs(r.w), 1.0f, 1e-5f);
}

TEST_F(PlayerFollowCameraTest, OnASlopedTrackTheYawSettlesOnTheHorizontalDirection) {
    // Climbing while bending right: the yaw must settle on the track's horizontal heading and
    // never flip sign.
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 10, 40), Vec3(20, 20, 80), Vec3(60, 30, 120), Vec3(100, 40, 160),
               Vec3(140, 50, 200)},
              false);
    PlayerFollowCamera& camera = MakeCamera(1);
    Step(3);
    float lastYaw = 0;
    bool flipped = false;
    for (int i = 0; i < 600; ++i) {
        Step(1, Time::FixedDeltaTime());
        float yaw = Math::SignedAngle(Vec3(0, 0, 1), camera.CameraForward(), Vec3(0, 1, 0));
        // Counts a change of sign as a flip only when the yaw also jumps by more than 1 in a
        // single step, so a small wobble around zero passes. The first steps are left out while
        // the camera settles.
        if (i > 10 && yaw * lastYaw < 0 && std::fabs(yaw - lastYaw) > 1) flipped = true;
        lastYaw = yaw;
    }
    EXPECT_FALSE(flipped);
    EXPECT_NEAR(camera.CameraForward().y, 0.0f, 1e-5f);
    Vec3 heading = camera.cameraForwardTarget;
    heading.y = 0;
    heading = glm::normalize(heading);
    // The target direction still climbs with the track, so it is flattened before the comparison.
    // A dot product of 0.995 allows an angle of a little under 6 degrees.
    EXPECT_GT(glm::dot(camera.CameraForward(), heading), 0.995f);
}

TEST_F(PlayerFollowCameraTest, TheFollowOffsetIsScaledToTheAspectRatio) {
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
    PlayerFollowCamera& camera = MakeCamera(1);
    camera.ratioRange = NimbKit::Range(0.5f, 0.6f);
    camera.factorRange = NimbKit::Range(1, 2);
    // The ranges were changed by hand, so the factor has to be worked out again by this call.
    camera.OnRatioChanged();
    float ratio = BrelkTools::Core::Helpers::Device::Ratio();
    // Maps the ratio from 0.5..0.6 onto 1..2 and holds it at the ends: a ratio of 0.55 gives 1.5,
    // which turns the offset of -10 into -15.
    float factor = 1 + std::clamp((ratio - 0.5f) / 0.1f, 0.0f, 1.0f);
    EXPECT_NEAR(camera.RatioFactor(), factor, 1e-5f);
    auto* rig = dynamic_cast<VirtualCamera*>(camera.RigCamera());
    ASSERT_NE(rig, nullptr);
    EXPECT_NEAR(rig->FollowOffset().z, -10 * factor, 1e-4f);
    // An empty ratio range gives a defined factor, never NaN.
    camera.ratioRange = NimbKit::Range(0.5f, 0.5f);
    camera.OnRatioChanged();
    EXPECT_TRUE(std::isfinite(camera.RatioFactor()));
    EXPECT_TRUE(std::isfinite(rig->FollowOffset().z));
}

} // namespace
