/*
 * Places the camera on a circle around the follow target, then turns it towards its aim. Without a
 * follow target the position comes from its own transform, and only the aiming applies.
 */
#include "platform/rig/FreeLookCamera.h"

#include <cmath>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(FreeLookCamera)

CameraState FreeLookCamera::Compute(float) {
    CameraState s = FromTransform(fieldOfView);
    Transform* f = Follow();
    Transform* aim = LookAt() ? LookAt() : f;
    if (f) {
        float heading = orbitAngle;
        if (followTargetHeading) {
            Vec3 forward = Math::ProjectOnPlane(f->Forward(), Axis::up);
            // A target facing straight up or down has no heading, so only orbitAngle counts.
            // Facing +X adds 90 degrees.
            if (glm::dot(forward, forward) > 1e-12f)
                heading += std::atan2(forward.x, forward.z) * 57.2957795f;
        }
        s.position = f->Position() + Math::AngleAxis(heading, Axis::up) * Vec3(0, height, -radius);
    }
    if (aim) {
        Vec3 toTarget = aim->Position() - s.position;
        if (glm::dot(toTarget, toTarget) > 1e-12f) s.rotation = Math::LookRotation(toTarget, Axis::up);
    }
    return s;
}

} // namespace Platform
