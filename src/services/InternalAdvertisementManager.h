#pragma once

#include <memory>

#include "services/AdvertisementBase.h"

namespace Brelk::Internal::Advertisement {

/// The SDK's internal ad manager: forwards to one adapter and holds back interstitials for
/// InterstitialDelay seconds (wall clock) after the last full-screen ad ended. A shown banner is
/// reported to the analytics fan-out (BannerLoaded with four empty strings).
///
/// Without an adapter every operation answers negatively at once (availability false, shows
/// report false, a banner request reports back) and each kind of operation logs "Advertisement
/// configuration not present" once, not on every call.
class AdvertisementManager final : public AdvertisementBase {
public:
    /// Uses `adapter` from now on (null: none). The manager owns it.
    void SetAdapter(std::unique_ptr<AdvertisementBase> value) { adapter = std::move(value); }
    AdvertisementBase* Adapter() const { return adapter.get(); }
    bool IsSdkInitialized() const { return adapter && adapter->IsInitialized(); }
    bool IsInitialized() const override { return IsSdkInitialized(); }

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::function<void(bool)> onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) override;
    void ShowBanner(std::function<void()> onShown) override;
    void HideBanner(std::function<void()> onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool consent) override;

    /// Wall-clock UTC seconds when the last full-screen ad ended (very early until one did).
    double LastInterstitialShowed() const { return lastInterstitialShowed; }

private:
    enum Operation {
        Init,
        InterAvailable,
        InterShow,
        RewardAvailable,
        RewardShow,
        BannerShow,
        TestSuite,
        Count
    };
    void NotPresent(Operation operation, const char* text = "Advertisement configuration not present");
    std::unique_ptr<AdvertisementBase> adapter;
    double lastInterstitialShowed = -1e18;
    bool reported[Count] = {};
};

} // namespace Brelk::Internal::Advertisement
