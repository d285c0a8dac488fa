#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorldMember.h"

class btCollisionShape;
class btCollisionObject;

namespace Platform {

class PhysicsWorld;
class Rigidbody;

/// Base of the box, sphere and capsule colliders. While enabled on an object active in the
/// hierarchy a collider is in its engine's collision world; otherwise it is outside it (no query
/// finds it, wherever it was). Moving, scaling or reshaping it, or switching its trigger flag, is
/// seen by the very next query, without a world step. Its layer is its object's layer.
///
/// A collider on an object with a Rigidbody becomes part of that body; others are static (they
/// follow their transform but are not simulated).
class Collider : public Behaviour, public PhysicsWorldMember<Collider> {
    GRAVIK_OBJECT(Collider, Behaviour)

public:
    ~Collider() override;

    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& value);
    bool IsTrigger() const { return isTrigger; }
    /// A trigger is found by queries that accept triggers and never pushes rigid bodies.
    void SetTrigger(bool value);

    /// World-space bounds of the collider as it stands now (also when outside the world).
    Bounds GetBounds() const;
    /// The point of the collider nearest to `point` (world space); `point` itself when inside.
    Vec3 ClosestPoint(const Vec3& point) const;
    /// The collider's geometry in the world as it stands now.
    ColliderShape WorldShape() const;
    /// The geometry it would have with its object at `position` and `rotation` (scale kept).
    ColliderShape ShapeAt(const Vec3& position, const Quat& rotation) const;
    /// The rigid body it belongs to, or null for a static collider.
    Rigidbody* AttachedRigidbody() const { return body; }
    /// Increases each time a collider enters a world; orders results with equal distances.
    std::uint64_t InWorldOrder() const { return worldOrder; }
    /// Its index among the shapes of its rigid body; -1 for a static collider.
    int ChildIndex() const { return childIndex; }
    /// The collision world's stamp of the last query that saw it; not for game code.
    std::uint64_t& QueryMark() { return queryMark; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("isTrigger", isTrigger);
        v("center", center);
    }

protected:
    Collider();
    /// Geometry in the object's local frame scaled by `scale`, centred at the object's origin.
    virtual ColliderShape LocalShape(const Vec3& scale) const = 0;
    /// Tells the world that the shape changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    Vec3 center{0};
    bool isTrigger = false;

    Rigidbody* body = nullptr;
    int childIndex = -1;
    int gridId = -1;              ///< its place in the world's query grid
    std::uint64_t worldOrder = 0; ///< when it entered the world, for result order
    std::uint64_t queryMark = 0;  ///< the last query that saw it (duplicate and start-overlap checks)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

} // namespace Platform
