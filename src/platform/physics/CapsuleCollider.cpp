/*
 * Keeps a capsule's radius, height and axis, and converts them to a scaled radius, half segment
 * and rotation.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(CapsuleCollider)

void CapsuleCollider::SetRadius(float value) {
    radius = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis value) {
    axis = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::LocalShape(const Vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = Center() * scale;
    Vec3 a = glm::abs(scale);
    int i = std::clamp(static_cast<int>(axis), 0, 2);
    // The larger scale across the axis applies to the whole radius, so the capsule stays round.
    float across = std::max(a[(i + 1) % 3], a[(i + 2) % 3]);
    s.radius = std::max(0.0f, radius) * across;
    // The caps are taken off the half height: height 2 and radius 0.5 leave 0.5, while height 0.5
    // leaves 0, a sphere.
    s.halfSegment = std::max(0.0f, std::max(0.0f, height) * a[i] * 0.5f - s.radius);
    // The shape's segment runs along local Y: turn Y onto the chosen axis.
    if (axis == CapsuleAxis::X)
        s.rotation = glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1));
    else if (axis == CapsuleAxis::Z)
        s.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
    return s;
}

} // namespace Platform
