#pragma once

#include "platform/engine/Transform.h"

namespace Platform {

class PhysicsWorld;

/// What colliders and rigid bodies share about being in the collision world: they join it when
/// enabled, leave it when disabled or destroyed, re-enter it when a setting changes how the world
/// files them, and tell it when their transform moves. `Owner` is the component (Collider or
/// Rigidbody) that derives from this; the world keeps the state here up to date.
template <class Owner> class PhysicsWorldMember : public TransformWatcher {
public:
    /// True while it is in the collision world.
    bool InWorld() const { return world != nullptr; }

    void OnTransformChanged(Transform& transform) override;
    void OnLayerChanged(Transform& transform) override;

protected:
    PhysicsWorldMember() = default;
    virtual ~PhysicsWorldMember() = default;
    PhysicsWorldMember(const PhysicsWorldMember&) = delete;
    PhysicsWorldMember& operator=(const PhysicsWorldMember&) = delete;

    /// Watches the transform and enters the current engine's world (from OnEnable).
    void JoinWorld();
    /// Stops watching the transform and leaves the world (from OnDisable and OnDestroy).
    void LeaveWorld();
    /// Leaves the world without touching the transform (from the owner's destructor, when the
    /// object may be half gone).
    void DropFromWorld();
    /// Leaves and enters the same world again, so the world files it anew; nothing when outside.
    void RejoinWorld();
    /// Tells the world that its geometry or pose changed; nothing when outside.
    void MarkWorldDirty();

    PhysicsWorld* world = nullptr;
    bool dirty = false; ///< queued in the world's list of moved members

private:
    friend class PhysicsWorld;
    Owner& Self() { return static_cast<Owner&>(*this); }
};

class Collider;
class Rigidbody;
extern template class PhysicsWorldMember<Collider>;
extern template class PhysicsWorldMember<Rigidbody>;

} // namespace Platform
