/*
 * Connects the rig's choice of virtual camera to the real camera: each update feeds the best
 * candidate to the blender and writes the result to the transform and the Camera, if present.
 */
#include "platform/rig/CameraBrain.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/rig/Camera.h"
#include "platform/rig/CameraRig.h"
#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

GRAVIK_REGISTER(CameraBrain)

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCameraBase* best = CameraRig::Current().Best();
    const CameraState& s = blender.Step(best, defaultBlend, deltaTime);
    if (!blender.Live()) return;
    GetTransform().SetPositionAndRotation(s.position, s.rotation);
    if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->SetFieldOfView(s.fieldOfView);
}

void CameraBrain::OnEnable() {
    CameraRig::Current().RegisterBrain(*this);
}

void CameraBrain::OnDisable() {
    // Looks the engine and rig up without requiring either, since disabling can happen during
    // teardown.
    if (Engine* e = Engine::CurrentOrNull())
        if (CameraRig* rig = e->TryGet<CameraRig>()) rig->UnregisterBrain(*this);
}

} // namespace Platform
