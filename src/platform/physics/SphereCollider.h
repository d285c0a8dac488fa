#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

/// A sphere of `radius` around `center`; scaled by the largest axis of its transform's scale.
class SphereCollider final : public Collider {
    GRAVIK_OBJECT(SphereCollider, Collider)

public:
    float Radius() const { return radius; }
    /// Negative radii are taken as 0.
    void SetRadius(float value);
    /// The radius in the world (scaled).
    float WorldRadius() const;

    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius);
    }

protected:
    ColliderShape LocalShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
};

} // namespace Platform
