#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Platform {
class RectTransform;
}

namespace BrelkTools::Menus::Utils {

/// Keeps a panel inside the screen's safe rectangle (no cut-outs), less the ad banner's height at
/// the bottom when `usingAdsHeight`. Put it on a rectangle stretched over its parent; it sets its
/// own offsets so that it covers exactly the safe rectangle in the parent's units, whatever its
/// pivot. It recomputes at most once per frame, after all other updates, in the frame after
/// something marked it (enabled, its size changed, the banner changed), then raises
/// OnSafeAreaChanged.
class SafeArea final : public Platform::Behaviour {
    GRAVIK_OBJECT(SafeArea, Platform::Behaviour)

public:
    /// After every other late update.
    static constexpr int executionOrder = 10000;

    /// The banner's height in screen pixels (0: no banner); marks every enabled safe area.
    /// A negative or non-finite height is taken as 0, with one warning.
    static void AdsHeightChanged(float adsHeight);
    static float AdsHeight();
    /// Raised once per updated component, after its update.
    static inline Platform::Event<> OnSafeAreaChanged;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void UpdateRect();
    /// The device's safe rectangle less the banner (when used), in the units of a parent of size
    /// `size`. A zero screen gives the whole parent.
    Platform::Rect GetScreenSafeAreaRelative(Platform::Vec2 size) const;

    bool UpdateRectThisFrame() const { return updateRectThisFrame; }
    void MarkForUpdate() { updateRectThisFrame = true; }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("usingAdsHeight", usingAdsHeight);
    }

    bool usingAdsHeight = true;

private:
    void OnDimensionsChanged() {
        // Its own update changes its size; only changes from elsewhere need another one.
        if (!applying) MarkForUpdate();
    }
    Platform::RectTransform* Rect();
    Platform::RectTransform* ParentRect();
    bool destroyed = false;
    bool updateRectThisFrame = false;
    bool applying = false;
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::RectTransform> rectTransformParent;
};

/// The per-engine list of enabled safe areas and the banner height (a fresh engine is a fresh app).
class SafeAreaState final : public Platform::EngineSubsystem {
public:
    explicit SafeAreaState(Platform::Engine&) {}
    std::vector<Platform::Ref<SafeArea>> safeAreas;
    float adsHeight = 0;
};

} // namespace BrelkTools::Menus::Utils
