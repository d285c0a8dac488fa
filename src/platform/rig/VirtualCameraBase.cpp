/*
 * Resolves a virtual camera's targets through its chain of parents and caches the state it
 * computes for one late step of the rig. State runs the subclass's Compute, then writes the result
 * to the transform if the camera moves its own. Enabling registers the camera with the current
 * rig; disabling removes it.
 */
#include "platform/rig/VirtualCameraBase.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/rig/CameraRig.h"

namespace Platform {

GRAVIK_REGISTER(VirtualCameraBase)

Transform* VirtualCameraBase::Follow() const {
    // A target set here wins; otherwise the search climbs one parent camera at a time and ends in
    // null when a camera has no parent camera.
    if (Transform* t = follow.Get()) return t;
    VirtualCameraBase* parent = ParentCamera();
    return parent ? parent->Follow() : nullptr;
}

Transform* VirtualCameraBase::LookAt() const {
    if (Transform* t = lookAt.Get()) return t;
    VirtualCameraBase* parent = ParentCamera();
    return parent ? parent->LookAt() : nullptr;
}

VirtualCameraBase* VirtualCameraBase::ParentCamera() const {
    Transform* p = GetTransform().Parent();
    return p ? p->GetGameObject().GetComponent<VirtualCameraBase>() : nullptr;
}

void VirtualCameraBase::ChildCameras(std::vector<VirtualCameraBase*>& out) const {
    out.clear();
    for (Transform* child : GetTransform().Children()) {
        VirtualCameraBase* c = child->GetGameObject().GetComponent<VirtualCameraBase>();
        if (c && c->IsActiveAndEnabled()) out.push_back(c);
    }
}

CameraState VirtualCameraBase::FromTransform(float fieldOfView) const {
    return {GetTransform().Position(), GetTransform().Rotation(), fieldOfView};
}

const CameraState& VirtualCameraBase::State(float deltaTime) {
    CameraRig& rig = CameraRig::Current();
    // Within one late step a camera is computed once, however many blends or parents ask.
    if (computed && rig.InStep() && stateFrame == rig.StepId()) return state;
    state = Compute(deltaTime);
    computed = true;
    // Outside a late step the all-ones id is stored, which keeps a later step from taking this
    // state as its own.
    stateFrame = rig.InStep() ? rig.StepId() : ~std::uint64_t{0};
    Transform& t = GetTransform();
    if (MovesOwnTransform() && (t.Position() != state.position || t.Rotation() != state.rotation))
        t.SetPositionAndRotation(state.position, state.rotation);
    return state;
}

void VirtualCameraBase::OnEnable() {
    CameraRig& rig = CameraRig::Current();
    activationSerial = rig.NextSerial();
    rig.Register(*this);
}

void VirtualCameraBase::OnDisable() {
    // Unlike OnEnable, this accepts a missing engine or rig, since there is then nothing to
    // unregister from.
    if (Engine* e = Engine::CurrentOrNull())
        if (CameraRig* rig = e->TryGet<CameraRig>()) rig->Unregister(*this);
}

} // namespace Platform
