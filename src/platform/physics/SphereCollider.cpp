/*
 * Describes a sphere to the collision world by scaling its centre and radius. Scale (1, -3, 2)
 * turns radius 0.5 into 1.5, because the largest absolute axis counts and mirroring keeps the
 * radius positive.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(SphereCollider)

void SphereCollider::SetRadius(float value) {
    radius = std::max(0.0f, value);
    ShapeChanged();
}

float SphereCollider::WorldRadius() const {
    return LocalShape(GetTransform().LossyScale()).radius;
}

ColliderShape SphereCollider::LocalShape(const Vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = Center() * scale;
    Vec3 a = glm::abs(scale);
    s.radius = std::max(0.0f, radius) * std::max({a.x, a.y, a.z});
    return s;
}

} // namespace Platform
