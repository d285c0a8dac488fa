#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Menus {

/// The animated part of a menu: the rectangle transitions move and scale and the group whose
/// alpha they fade. Transitions never touch the menu's own root object.
class Body final : public Platform::Behaviour {
    GRAVIK_OBJECT(Body, Platform::Behaviour)

public:
    /// Both may be empty (a transition then skips what it cannot animate).
    Platform::RectTransform* RectTransform() const { return rectTransform.Get(); }
    Platform::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }

    /// Fills empty references from this object's own components.
    void Awake() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("rectTransform", rectTransform);
        v("canvasGroup", canvasGroup);
    }

    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
};

} // namespace BrelkTools::Menus
