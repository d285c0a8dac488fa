/*
 * Scales a rectangle by the ratio of its parent's size to its own, first in Start and then through
 * a listener that Awake adds to its own size event. OnDestroy removes that listener with the token
 * Awake stored.
 */
#include "run/effects/FitInParent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace Utils {

GRAVIK_REGISTER(FitInParent)

void FitInParent::FindRectangles() {
    child = Platform::RectTransform::Of(GetGameObject());
    Platform::Transform* up = GetTransform().Parent();
    parent = up ? Platform::RectTransform::Of(up->GetGameObject()) : nullptr;
}

void FitInParent::Awake() {
    FindRectangles();
    if (Platform::RectTransform* own = child.Get()) {
        // The listener holds a Ref rather than `this`, so a call that arrives after the component
        // is gone does nothing.
        Platform::Ref<FitInParent> self(this);
        resized = own->dimensionsChanged.Add([self] {
            if (FitInParent* f = self.Get()) f->UpdateChildScale();
        });
        // Kept apart from `child`, which UpdateChildScale looks up again, so that OnDestroy
        // removes the token from the rectangle it was added to.
        watched = own;
    }
}

void FitInParent::Start() {
    UpdateChildScale();
}

void FitInParent::OnDestroy() {
    if (Platform::RectTransform* own = watched.Get()) own->dimensionsChanged.Remove(resized);
    watched.Reset();
}

void FitInParent::UpdateChildScale() {
    FindRectangles();
    Platform::RectTransform* own = child.Get();
    Platform::RectTransform* outer = parent.Get();
    if (!own || !outer) return;
    Platform::Vec2 big = outer->Size(), small = own->Size();
    if (big.x <= 0 || big.y <= 0 || small.x <= 0 || small.y <= 0) return;
    // The size check above keeps these divisions valid. A 200x100 parent and a 400x50 child give
    // 0.5 and 2, so both flags together choose 0.5.
    float sx = scaleRange.Clamp(big.x / small.x);
    float sy = scaleRange.Clamp(big.y / small.y);
    float s;
    if (fitInWidth && fitInHeight)
        s = std::min(sx, sy);
    else if (fitInWidth)
        s = sx;
    else if (fitInHeight)
        s = sy;
    else
        return;
    s = scaleRange.Clamp(s);
    own->GetTransform().SetLocalScale(Platform::Vec3(s));
}

} // namespace Utils
