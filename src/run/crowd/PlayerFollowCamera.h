#pragma once

#include "cameras/ManagedCamera.h"
#include "core/Range.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/tween/Curve.h"

namespace Gravik::Cameras {

/// The run camera: a managed virtual camera whose rig camera follows and looks at two targets it
/// places on the track's centre line at the crowd's head, shifted sideways by a smoothed share of
/// the player's lateral place and turned smoothly towards the track a few units ahead. Its follow
/// offset is scaled to the screen's aspect ratio.
///
/// The turn is measured about world up in the horizontal plane, so on a sloped track it settles
/// as on a flat one (identical there).
class PlayerFollowCamera final : public BrelkTools::CameraManager::ManagedVirtualCamera {
    GRAVIK_OBJECT(PlayerFollowCamera, BrelkTools::CameraManager::ManagedVirtualCamera)

public:
    /// Places both targets for the current physics step from the running level's controller and
    /// track; nothing without a level, controller or track.
    void UpdateTargets();
    /// Rescales the rig's follow offset to the device's current aspect ratio.
    void OnRatioChanged();

    Platform::Transform* TargetFollow() const { return targetFollow.Get(); }
    Platform::Transform* TargetLook() const { return targetLook.Get(); }
    float XPosition() const { return xPosition; }
    float RatioFactor() const { return ratioFactor; }
    const Platform::Vec3& CameraForward() const { return cameraForward; }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        ManagedVirtualCamera::Reflect(v);
        v("targetFollow", targetFollow);
        v("targetLook", targetLook);
        v("xPositionFactor", xPositionFactor);
        v("xPosition", xPosition);
        v("xPositionVelocity", xPositionVelocity);
        v("xPositionSmoothTimeCurve", xPositionSmoothTimeCurve);
        v("followOffset", followOffset);
        v("ratioRange", ratioRange);
        v("factorRange", factorRange);
        v("ratioFactor", ratioFactor);
        v("rigTransposer", rigTransposer);
        v("orientation", orientation);
        v("cameraForward", cameraForward);
        v("cameraForwardTarget", cameraForwardTarget);
        v("orientationAheadDistance", orientationAheadDistance);
        v("orientationSmoothTime", orientationSmoothTime);
        v("orientationVelocity", orientationVelocity);
    }

    Platform::Ref<Platform::Transform> targetFollow;
    Platform::Ref<Platform::Transform> targetLook;
    float xPositionFactor = 0;
    float xPosition = 0.5f;
    float xPositionVelocity = 0;
    Platform::Curve xPositionSmoothTimeCurve = Platform::Curve::Linear(0, 0, 1, 1);
    Platform::Vec3 followOffset{0};
    NimbKit::Range ratioRange{0, 1};
    NimbKit::Range factorRange{0, 1};
    float ratioFactor = 1;
    Platform::Ref<Platform::VirtualCamera> rigTransposer;
    bool orientation = true;
    Platform::Vec3 cameraForward{0, 0, 1};
    Platform::Vec3 cameraForwardTarget{0, 0, 1};
    float orientationAheadDistance = 5;
    float orientationSmoothTime = 1;
    float orientationVelocity = 0;

private:
    Platform::Event<>::Token ratioToken = 0;
};

} // namespace Gravik::Cameras
