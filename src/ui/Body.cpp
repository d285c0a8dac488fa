/*
 * Fills a menu body's empty references from its own object on Awake and leaves those already set
 * alone.
 */
#include "ui/Body.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Menus {

GRAVIK_REGISTER(Body)

void Body::Awake() {
    if (!rectTransform.WasSet()) rectTransform = Platform::RectTransform::Of(GetGameObject());
    if (!canvasGroup.WasSet()) canvasGroup = GetGameObject().GetComponent<Platform::CanvasGroup>();
}

} // namespace BrelkTools::Menus
