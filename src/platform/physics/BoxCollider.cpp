/*
 * Stores a box size and turns it into a scaled shape on request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(BoxCollider)

void BoxCollider::SetSize(const Vec3& value) {
    size = glm::abs(value);
    ShapeChanged();
}

ColliderShape BoxCollider::LocalShape(const Vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = Center() * scale;
    // A mirrored axis keeps a positive extent: size 2 with scale -3 gives 3.
    s.halfExtents = glm::abs(size * scale) * 0.5f;
    return s;
}

} // namespace Platform
