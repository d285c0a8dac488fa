#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace Platform {

/// Interface settings read from the resource "CanvasSettings" when the canvas service starts.
class CanvasSettings final : public Asset {
    GRAVIK_OBJECT(CanvasSettings, Asset)

public:
    /// Stands in for the safe area where the backend reports none (headless runs, desktop
    /// windows): pixels cut from the left, bottom, right and top edges, e.g. a notch and a home
    /// bar. Follows screen size changes. All zero: the whole screen is safe.
    Vec4 safeAreaInsets{0};

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("safeAreaInsets", safeAreaInsets);
    }
};

} // namespace Platform
