#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "platform/engine/Object.h"
#include "services/AdvertisementBase.h"

namespace Brelk::Internal::DebugAds {

class DebugInterstitial;

/// How the stand-in ad network behaves, from content/resources/DebugAdsSettings.json; a file
/// "debug-ads.json" in the data folder with any of these fields overrides it:
/// - fillRate: the chance (0 to 1) that a load brings an ad; a load that brings none is tried
///   again after `latency`;
/// - latency: seconds of engine real time a load takes (after start-up and after each show);
/// - failureRate: the chance (0 to 1) that showing a loaded full-screen ad fails at once;
/// - interstitialTimer / rewardedTimer: seconds before the overlay's close button works (3, 7);
/// - autoClose: seconds after the close button became usable at which the overlay closes itself
///   as if pressed (headless runs, where nobody presses); below 0 it waits for a press.
struct DebugAdsSettings {
    static constexpr const char* resourceFile = "resources/DebugAdsSettings.json";
    static constexpr const char* overrideFileName = "debug-ads.json";

    float fillRate = 1;
    float latency = 1;
    float failureRate = 0;
    float interstitialTimer = 3;
    float rewardedTimer = 7;
    float autoClose = -1;

    /// Set by the application for a run nobody watches (headless without the built-in player): an
    /// autoClose below 0 then counts as 0, so an overlay closes itself as soon as its close button
    /// works and a scripted run goes on. A person (a window) or the built-in player taps CLOSE.
    static inline bool unattended = false;

    /// The content folder's file, then the data folder's override. A missing file is skipped; a
    /// malformed one logs one error line and is ignored; a value out of range or of the wrong
    /// kind logs one warning and keeps the value before it.
    static DebugAdsSettings Load(const std::string& contentPath, const std::string& dataPath);
};

/// The stand-in ad network: ads "load" with the settings' fill rate and latency, drawn from a
/// generator seeded by the engine's seed (the same run gives the same ads), and "show" as the
/// overlay "Debug/DebugInterstitial" on the canvas; banners set the SDK's BannerDisplayed, whose
/// background is the banner drawn here. Main thread only.
class DebugAdvertisementManager final : public Advertisement::AdvertisementBase {
public:
    static constexpr const char* overlayResource = "resources/Debug/DebugInterstitial.prefab.json";

    explicit DebugAdvertisementManager(DebugAdsSettings settings, std::uint32_t seed);

    /// Logs "Debug advertisement manager in use, nothing to initialize" and starts loading.
    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::function<void(bool)> onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) override;
    void ShowBanner(std::function<void()> onShown) override;
    void HideBanner(std::function<void()> onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool consent) override;

    const DebugAdsSettings& Settings() const { return settings; }
    /// Full-screen ads shown so far (overlays opened).
    int Shown() const { return shown; }
    /// The overlay on screen, or null. While one is up, a show of either kind is refused at once
    /// (callback false, one warning line) and draws nothing from the generator.
    DebugInterstitial* Showing() const;

private:
    struct Slot {
        bool loaded = false;
        double readyAt = 0; ///< when the load in progress settles
    };
    bool Available(Slot& slot);
    void StartLoad(Slot& slot);
    void Show(Slot& slot, bool rewarded, std::function<void(bool)> onDone);
    bool Draw(float chance);

    DebugAdsSettings settings;
    std::mt19937 random;
    Slot interstitial;
    Slot rewarded;
    Platform::Ref<DebugInterstitial> showing;
    int shown = 0;
};

} // namespace Brelk::Internal::DebugAds
