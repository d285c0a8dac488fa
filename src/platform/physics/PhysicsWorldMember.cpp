#include "platform/physics/PhysicsWorldMember.h"

#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

template <class Owner> void PhysicsWorldMember<Owner>::OnTransformChanged(Transform&) {
    MarkWorldDirty();
}

template <class Owner> void PhysicsWorldMember<Owner>::OnLayerChanged(Transform&) {
    // Queries find colliders by layer; a body's layer is read live where it matters.
    if constexpr (std::is_same_v<Owner, Collider>)
        if (world) world->LayerChanged(Self());
}

template <class Owner> void PhysicsWorldMember<Owner>::JoinWorld() {
    Self().GetTransform().AddWatcher(this);
    Engine::Current().Get<PhysicsWorld>().Add(Self());
}

template <class Owner> void PhysicsWorldMember<Owner>::LeaveWorld() {
    Self().GetTransform().RemoveWatcher(this);
    DropFromWorld();
}

template <class Owner> void PhysicsWorldMember<Owner>::DropFromWorld() {
    if (world) world->Remove(Self());
}

template <class Owner> void PhysicsWorldMember<Owner>::RejoinWorld() {
    if (!world) return;
    // Remove clears `world`, so keep it for the way back in.
    PhysicsWorld* w = world;
    w->Remove(Self());
    w->Add(Self());
}

template <class Owner> void PhysicsWorldMember<Owner>::MarkWorldDirty() {
    if (world) world->MarkDirty(Self());
}

// The template's definitions live here, so both owners are instantiated to satisfy the header's
// extern declarations.
template class PhysicsWorldMember<Collider>;
template class PhysicsWorldMember<Rigidbody>;

} // namespace Platform
