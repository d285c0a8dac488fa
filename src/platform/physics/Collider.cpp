/*
 * Derives a collider's world geometry from its transform on each call, so bounds and closest
 * points follow the object without a cached copy. Subclasses supply the local shape; setters and
 * enable or disable events tell the physics world what changed.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

GRAVIK_REGISTER(Collider)

Collider::Collider() = default;

Collider::~Collider() {
    DropFromWorld();
}

void Collider::SetCenter(const Vec3& value) {
    center = value;
    ShapeChanged();
}

void Collider::SetTrigger(bool value) {
    // An unchanged flag returns early and avoids a needless rejoin.
    if (isTrigger == value) return;
    isTrigger = value;
    // Triggers never join a rigid body's shape, so the collider re-enters the world.
    RejoinWorld();
}

ColliderShape Collider::ShapeAt(const Vec3& position, const Quat& rotation) const {
    ColliderShape s = LocalShape(GetTransform().LossyScale());
    // The local shape's position is the scaled centre offset, so it must be rotated before the
    // object's position is added.
    s.position = position + rotation * s.position;
    // The shape's own rotation applies first, such as a capsule's turn onto its axis.
    s.rotation = rotation * s.rotation;
    return s;
}

ColliderShape Collider::WorldShape() const {
    const Transform& t = GetTransform();
    return ShapeAt(t.Position(), t.Rotation());
}

Bounds Collider::GetBounds() const {
    return WorldShape().GetBounds();
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    return WorldShape().ClosestPoint(point);
}

void Collider::ShapeChanged() {
    MarkWorldDirty();
}

void Collider::OnEnable() {
    JoinWorld();
}

void Collider::OnDisable() {
    LeaveWorld();
}

void Collider::OnDestroy() {
    LeaveWorld();
}

} // namespace Platform
