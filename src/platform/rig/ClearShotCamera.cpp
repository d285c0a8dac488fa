/*
 * Scores the child cameras on every update and sends the best one to the blender, unless the live
 * shot is still within its minimum duration. The time since the last switch accumulates in Compute
 * and returns to zero when the choice changes.
 */
#include "platform/rig/ClearShotCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(ClearShotCamera)

float ClearShotCamera::ShotQuality(VirtualCameraBase& child) const {
    const CameraState& s = child.LastState();
    Transform* target = child.LookAt();
    if (!target) return 0.5f;
    Vec3 toTarget = target->Position() - s.position;
    float distance = glm::length(toTarget);
    if (!(distance > 1e-4f)) return 0;
    // Half the vertical field of view serves as a cone around the view axis: 60 degrees allows 30
    // off centre.
    if (Math::Angle(s.rotation * Axis::forward, toTarget) > s.fieldOfView * 0.5f) return 0;
    if (occlusion && occlusion(s.position, target->Position())) return 0;
    float closeness = 1;
    if (optimalTargetDistance > 0)
        closeness = 1 - std::min(std::abs(distance - optimalTargetDistance) / optimalTargetDistance, 0.9f);
    // With an optimal distance of 10, a target at 15 has closeness 0.5 and scores 0.6. The cap of
    // 0.9 above keeps visible targets at 0.28 or more.
    return 0.2f + 0.8f * closeness;
}

CameraState ClearShotCamera::Compute(float deltaTime) {
    ChildCameras(children);
    if (children.empty()) {
        blender.Reset();
        return FromTransform(60);
    }
    sinceSwitch += std::max(0.0f, deltaTime);
    VirtualCameraBase* best = nullptr;
    float bestQuality = -1;
    for (VirtualCameraBase* c : children) {
        // Must come before ShotQuality, which reads the child's last state.
        c->State(deltaTime);
        float q = ShotQuality(*c);
        if (q > bestQuality || (q == bestQuality && best && c->Priority() > best->Priority())) {
            best = c;
            bestQuality = q;
        }
    }
    VirtualCameraBase* live = blender.Live();
    bool keep = live && sinceSwitch < minimumShotDuration &&
                std::find(children.begin(), children.end(), live) != children.end();
    VirtualCameraBase* chosen = keep ? live : best;
    if (chosen != live) sinceSwitch = 0;
    return blender.Step(chosen, defaultBlend, deltaTime);
}

} // namespace Platform
