/*
 * Copies the main camera's rotation in each LateUpdate, so the object lies parallel to the view
 * plane instead of turning towards the camera's position.
 */
#include "run/effects/NimbCameraBillboard.h"

#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/rig/Camera.h"

namespace Utils {

GRAVIK_REGISTER(NimbCameraBillboard)

void NimbCameraBillboard::LateUpdate() {
    Face();
}

void NimbCameraBillboard::Face() {
    if (Platform::Camera* camera = Platform::Camera::Main())
        GetTransform().SetRotation(camera->GetTransform().Rotation());
}

} // namespace Utils
