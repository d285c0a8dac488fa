/*
 * Drives the run camera through two helper transforms that the rig follows and looks at. Awake()
 * hooks the rig to them and subscribes to screen ratio changes; OnDestroy() undoes both. Each
 * UpdateTargets() call refreshes the ratio-scaled offset, damps the lateral share and the yaw over
 * one fixed time step, then writes one shared pose to both targets. The damped values and their
 * velocities persist between calls, so the motion depends on one call per physics step.
 */
#include "run/crowd/PlayerFollowCamera.h"

#include <cmath>

#include "game/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "run/crowd/PlayerController.h"
#include "run/flow/RunLevel.h"

namespace Gravik::Cameras {

GRAVIK_REGISTER(PlayerFollowCamera)

using BrelkTools::Core::Helpers::Device;
using Gravik::Levels::RunLevel;
using Platform::Quat;
using Platform::Vec3;
namespace Math = Platform::Math;

namespace {
const Vec3 worldUp{0, 1, 0};
const Vec3 worldForward{0, 0, 1};
const Vec3 worldRight{1, 0, 0};

// The horizontal part of `v`, normalised; `fallback` when it has none.
Vec3 Horizontal(const Vec3& v, const Vec3& fallback) {
    return Math::SafeNormalize(Vec3(v.x, 0, v.z), fallback);
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void PlayerFollowCamera::Awake() {
    ManagedVirtualCamera::Awake();
    if (!rigTransposer) rigTransposer = VirtualCamera();
    ratioToken = Device::OnRatioChanged().Add([this] { OnRatioChanged(); }, this);
    OnRatioChanged();
    Platform::Transform* parent = GetTransform().Parent();
    const std::string& name = GetGameObject().Name();
    // Missing targets become siblings of this object, not children, so its own movement does not
    // carry them along.
    if (!targetFollow)
        targetFollow = &Platform::GameObject::Create(name + "_TargetFollow", parent).GetTransform();
    if (!targetLook) targetLook = &Platform::GameObject::Create(name + "_TargetLook", parent).GetTransform();
    if (Platform::VirtualCameraBase* rig = RigCamera()) {
        rig->SetFollow(targetFollow.Get());
        rig->SetLookAt(targetLook.Get());
    }
}

void PlayerFollowCamera::OnDestroy() {
    if (ratioToken) Device::OnRatioChanged().Remove(ratioToken);
    ratioToken = 0;
    // Both targets go with the camera, including ones that were assigned before Awake().
    if (Platform::Transform* t = targetFollow.Get()) Platform::Destroy(t->GetGameObject());
    if (Platform::Transform* t = targetLook.Get()) Platform::Destroy(t->GetGameObject());
    ManagedVirtualCamera::OnDestroy();
}

void PlayerFollowCamera::OnRatioChanged() {
    // Percent() and Lerp() are clamped and never divide by an empty range.
    ratioFactor = Finite(factorRange.Lerp(ratioRange.Percent(Device::Ratio())), 1);
    if (Platform::VirtualCamera* rig = rigTransposer.Get()) rig->SetFollowOffset(followOffset * ratioFactor);
}

void PlayerFollowCamera::UpdateTargets() {
    OnRatioChanged();
    // Its own level's head and track: two levels exist during a transition.
    RunLevel* level = RunLevel::Of(GetGameObject());
    if (!level) return;
    Games::PlayerController* controller = level->PlayerController();
    Platform::Spline* track = level->Spline();
    if (!controller || !track) return;
    float dt = NimbTime::DeltaFixed();

    float target = controller->XPosition();
    // The curve is sampled by how far the share lags, limited to 0..1, so the damping time can
    // differ between small and large gaps.
    float gap = Math::Clamp01(std::fabs(target - xPosition));
    float smoothTime = xPositionSmoothTimeCurve.Evaluate(gap);
    if (dt > 0) xPosition = Math::SmoothDamp(xPosition, target, xPositionVelocity, smoothTime, dt);
    xPosition = Finite(xPosition, target);

    // A share of 0.5 is the centre line. With share 0.75, width 4 and factor 0.5 the shift is 0.25
    // * 4 * 0.5 = 0.5 units along the track's right.
    Vec3 position = controller->OnSplinePosition() + (controller->OnSplineRotation() * worldRight) *
                                                         (xPosition - 0.5f) * level->SplineWidth() *
                                                         xPositionFactor;

    Quat rotation{1, 0, 0, 0};
    if (orientation) {
        float t = track->DistanceToParameter(controller->OnSplineDistance() + orientationAheadDistance);
        Vec3 tangent =
            Math::SafeNormalize(track->GetTransform().TransformDirection(track->Tangent(t)), worldForward);
        cameraForwardTarget = tangent;
        // Measured in the horizontal plane: the yaw of a sloped track settles like a flat one's.
        Vec3 from = Horizontal(cameraForward, worldForward);
        // A vertical tangent has no horizontal part; falling back to `from` makes the angle 0 and
        // keeps the heading.
        Vec3 to = Horizontal(tangent, from);
        float a = Math::SignedAngle(from, to, worldUp);
        // `r` is the angle still left after this step. With a = 30 and r = 24 the camera turns 6
        // degrees; a zero time step leaves r = a and turns nothing.
        float r = dt > 0 ? Math::SmoothDamp(a, 0, orientationVelocity, orientationSmoothTime, dt) : a;
        r = Finite(r, 0);
        cameraForward = Math::SafeNormalize(Math::AngleAxis(a - r, worldUp) * from, worldForward);
        rotation = Math::LookRotation(cameraForward, worldUp);
    }

    if (Platform::Transform* follow = targetFollow.Get()) follow->SetPositionAndRotation(position, rotation);
    if (Platform::Transform* look = targetLook.Get()) look->SetPositionAndRotation(position, rotation);
}

} // namespace Gravik::Cameras
