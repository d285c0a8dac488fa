#pragma once

#include <functional>

#include "core/PrototypeOf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Curve.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::MenuFoundations {

/// A single reward item flying from one point to another; the component on the scene's
/// template is the one called.
class CollectableSimple final : public BrelkTools::Core::DesignPatterns::Prototype<CollectableSimple> {
    GRAVIK_OBJECT(CollectableSimple, BrelkTools::Core::DesignPatterns::Prototype<CollectableSimple>)

public:
    /// Clones the template at `from` (2D world position on the canvas), invisible and at scale 0,
    /// and flies it to `to` over `duration` seconds (OutQuad), growing to 1 along
    /// `scaleAnimationCurve`, fading in over the first tenth and out over the last. At the end:
    /// `callback` (if any), then the copy goes back to the pool. Returns the copy.
    CollectableSimple* PlayAnimation(Platform::Vec2 from, Platform::Vec2 to, float duration,
                                     std::function<void()> callback = nullptr);

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Curve scaleAnimationCurve = Platform::Curve::Linear(0, 0, 1, 1);

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("canvasGroup", canvasGroup);
        v("rectTransform", rectTransform);
        v("scaleAnimationCurve", scaleAnimationCurve);
    }
};

} // namespace BrelkTools::MenuFoundations
