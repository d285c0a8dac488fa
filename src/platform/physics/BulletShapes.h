#pragma once

// Bullet shapes whose dimensions can be changed in place, so that resizing a collider allocates
// nothing. Internal to the collision world.

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ColliderShape.h"

namespace Platform::Detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Below this a dimension is raised to it: Bullet misbehaves with degenerate shapes.
inline constexpr float minDimension = 1e-4f;

class BoxShape final : public btBoxShape {
public:
    BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void Set(const Vec3& half) {
        btVector3 h(std::max(half.x, minDimension), std::max(half.y, minDimension),
                    std::max(half.z, minDimension));
        // Bullet rounds box corners by the margin; keep it small against thin boxes.
        btScalar m = std::min(btScalar(0.04), btScalar(0.25) * h[h.minAxis()]);
        m_collisionMargin = m;
        m_implicitShapeDimensions = h - btVector3(m, m, m);
    }
};

class SphereShape final : public btSphereShape {
public:
    SphereShape() : btSphereShape(0.5f) {}
    void Set(float radius) { setUnscaledRadius(std::max(radius, minDimension)); }
};

/// Segment along local Y.
class CapsuleShape final : public btCapsuleShape {
public:
    CapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
    void Set(float radius, float halfSegment) {
        float r = std::max(radius, minDimension);
        m_implicitShapeDimensions.setValue(r, std::max(halfSegment, 0.0f), r);
        m_collisionMargin = r;
    }
};

/// Sets a shape made by MakeShape to the dimensions of `s` (same kind).
inline void SetShape(btCollisionShape& shape, const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        static_cast<BoxShape&>(shape).Set(s.halfExtents);
        break;
    case ColliderShape::Kind::Sphere:
        static_cast<SphereShape&>(shape).Set(s.radius);
        break;
    case ColliderShape::Kind::Capsule:
        static_cast<CapsuleShape&>(shape).Set(s.radius, s.halfSegment);
        break;
    }
}

} // namespace Platform::Detail
