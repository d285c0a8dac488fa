#pragma once

#include "platform/engine/Reflect.h"
#include "platform/physics/Collider.h"

namespace Platform {

/// The local axis a capsule runs along.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

/// A capsule around `center`: `height` is its whole length along `axis`, end caps included (a
/// height below twice the radius gives a sphere).
class CapsuleCollider final : public Collider {
    GRAVIK_OBJECT(CapsuleCollider, Collider)

public:
    float Radius() const { return radius; }
    float Height() const { return height; }
    CapsuleAxis GetAxis() const { return axis; }
    /// Negative values are taken as 0.
    void SetRadius(float value);
    void SetHeight(float value);
    void SetAxis(CapsuleAxis value);

    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius);
        v("height", height);
        v("axis", axis);
    }

protected:
    ColliderShape LocalShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis axis = CapsuleAxis::Y;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::CapsuleAxis, {Platform::CapsuleAxis::X, "X"}, {Platform::CapsuleAxis::Y, "Y"},
                  {Platform::CapsuleAxis::Z, "Z"});
