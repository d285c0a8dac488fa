/*
 * Builds a camera state from its own transform, then overrides position and rotation where targets
 * exist.
 */
#include "platform/rig/VirtualCamera.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(VirtualCamera)

CameraState VirtualCamera::Compute(float) {
    CameraState s = FromTransform(fieldOfView);
    if (Transform* f = Follow()) s.position = f->Position() + f->Rotation() * followOffset;
    if (Transform* l = LookAt()) {
        Vec3 toTarget = l->Position() - s.position;
        // Squared length: a target within 1e-6 units gives no usable direction, so the rotation
        // stays.
        if (glm::dot(toTarget, toTarget) > 1e-12f) s.rotation = Math::LookRotation(toTarget, Axis::up);
    }
    return s;
}

} // namespace Platform
