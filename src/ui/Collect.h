#pragma once

#include <functional>

#include "core/PrototypeOf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Menus::Foundations {

/// One item of a reward fly-out, a copy of the fly-out's template.
class Collectable final : public BrelkTools::Core::DesignPatterns::Prototype<Collectable> {
    GRAVIK_OBJECT(Collectable, BrelkTools::Core::DesignPatterns::Prototype<Collectable>)

public:
    /// Taken from the item's own object when not set.
    Platform::RectTransform* RectTransform();
    Platform::CanvasGroup* CanvasGroup();

    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("rectTransform", rectTransform);
        v("canvasGroup", canvasGroup);
    }
};

/// A reward fly-out: many small copies of `collectable` burst out around one point, wait, then
/// fly to another and go back to the pool.
class Collect final : public Platform::Behaviour {
    GRAVIK_OBJECT(Collect, Platform::Behaviour)

public:
    /// Sprays `numberOfBill` copies from `from` to `to` (2D world positions on the canvas;
    /// angles in degrees, durations in seconds, "x ± y" a uniform draw in [x − y, x + y]). The
    /// callback, when given, runs durationStart + durationSpawn + durationDelay + durationMovement
    /// + durationRandom / 2 seconds of real time later, whether or not every copy has landed.
    /// Without a template it logs an error, makes nothing and still calls back at that time.
    void PlayAnimation(Platform::Vec2 from, Platform::Vec2 to, float radius, float orientationStart = 0,
                       float orientationStartRandom = 0, float orientationEnd = 0,
                       float orientationEndRandom = 0, float scaleSpawn = 1, float scaleSpawnRandom = 0,
                       float scaleEnd = 0.5f, float scaleEndRandom = 0, float durationStart = 0.1f,
                       float durationSpawn = 0.5f, float durationDelay = 0.1f, float durationMovement = 0.75f,
                       float durationRandom = 0.1f, int numberOfBill = 25,
                       std::function<void()> callback = nullptr);

    Platform::Ref<Collectable> collectable;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("collectable", collectable);
    }
};

} // namespace BrelkTools::Menus::Foundations
