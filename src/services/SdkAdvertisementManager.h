#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Brelk::PlimoSDK::Advertisement {

/// The SDK's public ad manager, a component on the "BrelkSDK" object; forwards to the SDK's
/// internal manager. It owns the banner background (the object template "BannerBackground",
/// kept across scene loads, its first image BannerHeight screen pixels high), shown while the
/// network reports a banner (BannerDisplayed).
///
/// ShowBanner waits, checking once per frame, until the network is initialised; there is at most
/// one waiting request (a newer one replaces its callback) and HideBanner cancels it.
class AdvertisementManager final : public Platform::Behaviour {
    GRAVIK_OBJECT(AdvertisementManager, Platform::Behaviour)

public:
    static constexpr const char* bannerBackgroundResource = "resources/BannerBackground.prefab.json";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Gives the internal manager the adapter named in the SDK settings ("debug": the stand-in
    /// network; anything else: none) unless it has one, then initialises it.
    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    void ShowInterstitial(std::function<void(bool)> onDone);
    void ShowRewardedVideo(std::function<void(bool)> rewardedFinished);
    void ShowBanner(std::function<void()> onDone);
    void HideBanner();
    void ShowTestSuite();

    bool BannerDisplayed() const { return bannerDisplayed; }
    void SetBannerDisplayed(bool value);
    Platform::GameObject* BannerBackground() const { return bannerBackground.Get(); }
    bool BannerWaiting() const { return bannerWaiting; }

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    void FitBannerBackground();
    Platform::Ref<Platform::GameObject> bannerBackground;
    std::function<void()> bannerDone;
    bool bannerDisplayed = false;
    bool bannerWaiting = false;
};

} // namespace Brelk::PlimoSDK::Advertisement
