/*
 * Ties each graphic to its object's RectTransform and combines its colour with the tint and group
 * alpha.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Serialization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GRAVIK_REGISTER(Graphic)

void Graphic::Awake() {
    rectTransform = GetGameObject().GetOrAddComponent<RectTransform>();
    // The first graphic to wake on an object claims the slot; later ones leave it alone.
    if (!rectTransform->graphic) rectTransform->graphic = this;
}

void Graphic::OnDestroy() {
    // Only the graphic holding the slot may clear it.
    if (auto* rt = GetGameObject().GetComponent<RectTransform>(); rt && rt->graphic == this)
        rt->graphic = nullptr;
}

RectTransform& Graphic::GetRectTransform() const {
    if (rectTransform) return *rectTransform;
    // Reached before Awake has stored the pointer.
    return *GetGameObject().GetOrAddComponent<RectTransform>();
}

Color Graphic::FinalColor() const {
    Color c = color * tint;
    c.a *= CanvasGroup::AlphaAt(GetGameObject());
    return c;
}

bool Graphic::HitsLocalPoint(Vec2) const {
    return true;
}

} // namespace Platform
