#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class RectTransform;
}

namespace Menus {

class InGame;

/// A bar of the run's progress on the run overlay: the fill's right edge follows the share of
/// the track the crowd's head has run, as the InGame screen above it reads it (0 with no run).
/// Put it on the bar; `fill` is a rectangle stretched over it from the left.
class TrackProgress final : public Platform::Behaviour {
    GRAVIK_OBJECT(TrackProgress, Platform::Behaviour)

public:
    Platform::Ref<Platform::RectTransform> fill;

    /// The share now shown, 0..1.
    float Progress() const { return progress < 0 ? 0 : progress; }
    /// Reads the run's share and moves the fill's edge.
    void Refresh();

    void OnEnable() override;
    void LateUpdate() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("fill", fill);
    }

private:
    float progress = -1;
    Platform::Ref<InGame> screen;
};

} // namespace Menus
