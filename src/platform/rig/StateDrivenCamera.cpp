/*
 * Picks one active child camera per frame from the current state name and lets the blender move
 * from the previous choice to it.
 */
#include "platform/rig/StateDrivenCamera.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(StateDrivenCamera)

CameraState StateDrivenCamera::Compute(float deltaTime) {
    if (stateSource) currentState = stateSource();
    ChildCameras(children);
    VirtualCameraBase* chosen = nullptr;
    // Entries are tried in order, so the first with a matching state and a usable camera wins.
    for (const StateDrivenInstruction& i : instructions) {
        VirtualCameraBase* c = i.camera.Get();
        if (i.state == currentState && c && c->IsActiveAndEnabled()) {
            chosen = c;
            break;
        }
    }
    if (!chosen && !children.empty()) chosen = children.front();
    if (!chosen) {
        blender.Reset();
        return FromTransform(60);
    }
    return blender.Step(chosen, defaultBlend, deltaTime);
}

} // namespace Platform
