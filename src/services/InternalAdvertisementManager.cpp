/*
 * Stands between the game and one ad adapter, passing requests on and wrapping the callbacks of
 * shows. The wrappers record when a full-screen ad ended, and ShowInterstitial() reads that time
 * to refuse a request that comes too early. Without an adapter, the show operations still call
 * back, so a caller that waits for the answer is not left hanging.
 */
#include "services/InternalAdvertisementManager.h"

#include "platform/engine/Log.h"
#include "platform/sdk/SdkServices.h"
#include "services/BrelkInternal.h"

namespace Brelk::Internal::Advertisement {

namespace {
double Now() {
    return Platform::Sdk::SdkServices::Current().Clock().UtcNow();
}
} // namespace

void AdvertisementManager::NotPresent(Operation operation, const char* text) {
    // The facade polls availability every frame: one line per kind of operation is enough.
    if (reported[operation]) return;
    reported[operation] = true;
    Platform::Log::Warning("{}", text);
}

void AdvertisementManager::Initialize() {
    if (!adapter) return NotPresent(Init);
    adapter->Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
    if (!adapter) {
        NotPresent(InterAvailable);
        return false;
    }
    // The delay plays no part here: an interstitial can be available while ShowInterstitial()
    // still refuses it.
    return adapter->IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    if (!adapter) {
        NotPresent(RewardAvailable);
        return false;
    }
    return adapter->IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onShown) {
    if (!adapter) {
        NotPresent(InterShow);
        if (onShown) onShown(false);
        return;
    }
    // With a delay of 30 and an ad that ended at 1000, a request at 1020 is refused and one at
    // 1030 passes. The very early starting value lets the first request through.
    if (Now() - lastInterstitialShowed < BrelkInternal::Constants().InterstitialDelay) {
        if (onShown) onShown(false);
        return;
    }
    adapter->ShowInterstitial([this, onShown = std::move(onShown)](bool result) {
        // The time is taken when the adapter reports back, whatever the result, and before onShown
        // runs, so a new request made inside onShown already meets the delay. The callback uses
        // this manager, which must still exist by then.
        lastInterstitialShowed = Now();
        if (onShown) onShown(result);
    });
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) {
    if (!adapter) {
        NotPresent(RewardShow, "Advertisement configuration no present");
        if (onRewardedFinished) onRewardedFinished(false);
        return;
    }
    adapter->ShowRewardedVideo([this, onRewardedFinished = std::move(onRewardedFinished)](bool result) {
        // A rewarded video is not held back by the delay itself, but its end restarts the delay
        // for interstitials.
        lastInterstitialShowed = Now();
        if (onRewardedFinished) onRewardedFinished(result);
    });
}

void AdvertisementManager::ShowBanner(std::function<void()> onShown) {
    if (!adapter) {
        NotPresent(BannerShow);
        if (onShown) onShown();
        return;
    }
    adapter->ShowBanner([onShown = std::move(onShown)] {
        // Reported only once the adapter confirms the banner; the path without an adapter calls
        // onShown but sends no event.
        BrelkInternal::Analytics().BannerLoaded("", "", "", "");
        if (onShown) onShown();
    });
}

void AdvertisementManager::HideBanner(std::function<void()> onHidden) {
    if (!adapter) return;
    adapter->HideBanner(std::move(onHidden));
}

void AdvertisementManager::ShowTestSuite() {
    if (!adapter) return NotPresent(TestSuite, "Advertisement configuration no present");
    adapter->ShowTestSuite();
}

void AdvertisementManager::RefreshUserConsent(bool consent) {
    if (adapter) adapter->RefreshUserConsent(consent);
}

} // namespace Brelk::Internal::Advertisement
