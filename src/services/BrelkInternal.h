#pragma once

#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "services/CrossPromoManager.h"
#include "services/InternalAdvertisementManager.h"
#include "services/InternalAnalyticsManager.h"

namespace Brelk::Internal {

namespace CrossPromo {
class CrossPromoManager;
}

/// The SDK settings (resource "BrelkSettings"): the vendors' per-game configuration. The
/// attribution developer key is a credential: it is read from this file only, handed to the
/// attribution service and never logged or written to the analytics file.
class BrelkSettings final : public Platform::Asset {
    GRAVIK_OBJECT(BrelkSettings, Platform::Asset)

public:
    std::string attributionDevKey;
    std::string attributionAppId;
    /// The ad network adapter: "debug" for the stand-in network, anything else for none.
    std::string adapter = "debug";

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("adapter", adapter);
        v("attributionDevKey", attributionDevKey);
        v("attributionAppId", attributionAppId);
    }
};

/// The SDK constants (resource "BrelkConstants"): the least seconds between two full-screen ads
/// at the SDK level and the banner's height: in screen pixels (`BannerHeight`), or, when
/// `BannerHeightDp` is above 0, in density-independent pixels (160 to the inch), turned into
/// screen pixels for the screen's density as a phone's ad SDK does (50 dp: 138 px at 440 dpi).
class ConfigurationConstants final : public Platform::Asset {
    GRAVIK_OBJECT(ConfigurationConstants, Platform::Asset)

public:
    int InterstitialDelay = 30;
    int BannerHeight = 200;
    float BannerHeightDp = 0;

    /// The banner's height in screen pixels on a screen of `dpi` dots per inch.
    int BannerPixels(float dpi) const;
    /// The same on the current screen.
    int BannerPixels() const;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("InterstitialDelay", InterstitialDelay);
        v("BannerHeight", BannerHeight);
        v("BannerHeightDp", BannerHeightDp);
    }
};

/// The SDK's root, one per engine, set up on first use: the analytics fan-out, the internal ad manager, the
/// two configuration assets and the cross-promotion component. A missing "BrelkSettings" leaves
/// ConfigurationObject() null; a missing or unusable "BrelkConstants" gives the defaults (30 s, 200 px), with
/// one warning for an unusable value.
class BrelkInternal final : public Platform::EngineSubsystem {
public:
    explicit BrelkInternal(Platform::Engine& engine);

    /// The current engine's root.
    static BrelkInternal& Get();
    static const BrelkSettings* ConfigurationObject() { return Get().settings.Get(); }
    static const ConfigurationConstants& Constants() { return *Get().constants; }
    static Analytics::AnalyticsManager& Analytics() { return Get().analytics; }
    static Advertisement::AdvertisementManager& Advertisement() { return Get().advertisement; }
    /// The internal cross-promotion component, once the public manager was enabled.
    static CrossPromo::CrossPromoManager* CrossPromo() { return Get().crossPromo.Get(); }
    void SetCrossPromo(CrossPromo::CrossPromoManager* value) { crossPromo = value; }

private:
    Analytics::AnalyticsManager analytics;
    Advertisement::AdvertisementManager advertisement;
    Platform::Ref<BrelkSettings> settings;
    std::unique_ptr<ConfigurationConstants> constants;
    Platform::Ref<CrossPromo::CrossPromoManager> crossPromo;
};

} // namespace Brelk::Internal
