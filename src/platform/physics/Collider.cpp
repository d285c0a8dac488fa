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
    if (world) world->Remove(*this);
}

void Collider::SetCenter(const Vec3& value) {
    center = value;
    ShapeChanged();
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    // Triggers never join a rigid body's shape, so the collider re-enters the world.
    if (world) {
        PhysicsWorld* w = world;
        w->Remove(*this);
        w->Add(*this);
    }
}

ColliderShape Collider::ShapeAt(const Vec3& position, const Quat& rotation) const {
    ColliderShape s = LocalShape(GetTransform().LossyScale());
    s.position = position + rotation * s.position;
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
    if (world) world->MarkDirty(*this);
}

void Collider::OnEnable() {
    GetTransform().AddWatcher(this);
    Engine::Current().Get<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    GetTransform().RemoveWatcher(this);
    if (world) world->Remove(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::OnTransformChanged(Transform&) {
    if (world) world->MarkDirty(*this);
}

} // namespace Platform
