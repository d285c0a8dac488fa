#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

/// A box of `size` around `center`, in the object's frame (scaled by its transform).
class BoxCollider final : public Collider {
    GRAVIK_OBJECT(BoxCollider, Collider)

public:
    const Vec3& Size() const { return size; }
    /// Negative sizes are taken as their absolute values.
    void SetSize(const Vec3& value);

    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("size", size);
    }

protected:
    ColliderShape LocalShape(const Vec3& scale) const override;

private:
    Vec3 size{1};
};

} // namespace Platform
