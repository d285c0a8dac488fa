#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/rig/CameraBlend.h"

namespace Platform {

/// Base of the rig's virtual cameras. An active, enabled virtual camera that is not the child of
/// another virtual camera is a candidate for the brains: the one with the highest priority wins,
/// ties going to the most recently enabled. Each computes a CameraState once per frame (in the
/// late stage) and puts its own transform there.
///
/// `follow` and `lookAt` are the targets; a camera inside a choosing or mixing camera that has
/// none uses its parent's.
class VirtualCameraBase : public Behaviour {
    GRAVIK_OBJECT(VirtualCameraBase, Behaviour)

public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;

    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }
    Transform* Follow() const;
    Transform* LookAt() const;
    void SetFollow(Transform* target) { follow = target; }
    void SetLookAt(Transform* target) { lookAt = target; }

    /// The virtual camera this one is a child of (on its parent object), or null.
    VirtualCameraBase* ParentCamera() const;
    /// Increases each time the camera is enabled: the tie-break between equal priorities.
    std::uint64_t ActivationSerial() const { return activationSerial; }

    /// Active, enabled virtual cameras on this object's direct children, in child order.
    void ChildCameras(std::vector<VirtualCameraBase*>& out) const;

    /// The state for this frame, computed on first request in a frame.
    const CameraState& State(float deltaTime);
    /// The last computed state.
    const CameraState& LastState() const { return state; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("priority", priority);
        v("follow", follow);
        v("lookAt", lookAt);
    }

protected:
    VirtualCameraBase() = default;
    /// Computes this frame's state (called at most once per frame).
    virtual CameraState Compute(float deltaTime) = 0;
    /// Cameras that choose between or mix child cameras keep their own transform still: moving
    /// it would carry the children along.
    virtual bool MovesOwnTransform() const { return true; }
    /// The state from this camera's own transform and `fieldOfView`.
    CameraState FromTransform(float fieldOfView) const;

private:
    CameraState state;
    std::uint64_t stateFrame = ~std::uint64_t{0};
    std::uint64_t activationSerial = 0;
    bool computed = false;
};

} // namespace Platform
