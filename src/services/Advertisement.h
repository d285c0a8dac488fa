#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>

#include "core/NimbSingleton.h"
#include "input/FingerTouch.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace BrelkTools::PlimoManager {

namespace Advertisements {

/// The overlay shown while a full-screen ad loads; its close button (ButtonClose) lets the player
/// give up waiting.
class LoadingAdsBackground final : public Platform::Behaviour {
    GRAVIK_OBJECT(LoadingAdsBackground, Platform::Behaviour)

public:
    /// Activates the object and keeps `callback` for the close button.
    void Activate(std::function<void()> value);
    /// Deactivates the object and forgets the callback.
    void Deactivate();
    /// Runs the callback (if any), then Deactivate().
    void ButtonClose();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

    std::function<void()> callback;
};

} // namespace Advertisements

/// The game's ads: a banner, interstitials spaced in time (and shown by themselves after a spell
/// without touches when auto ads are on), rewarded videos. Every step is logged (development
/// builds) with "[EasyPlimoAdvertisement] " and reported as "AdsEstimation:" design events;
/// events tell the rewarded buttons about availability. It reaches the network only through the
/// SDK's public ad manager on "BrelkSDK"; without it availability stays false and requests call
/// back at once.
///
/// A request that is refused or fails never reports "Completed": it calls back at once (false for
/// rewarded videos) with no Show/Hide events. The published banner state follows the request on
/// the next frame, whatever the network does with it; the automatic banner retry runs only while
/// the game wants a banner.
class Advertisement final : public NimbKit::DesignPatterns::Singleton<Advertisement> {
    GRAVIK_OBJECT(Advertisement, NimbKit::DesignPatterns::Singleton<Advertisement>)

public:
    // Remote settings ("InterEvery", "AutoAds", "AutoAdsEvery", "AutoAdsForce").
    static inline int showAdsEvery = 30;
    static inline bool autoAdsEnable = true;
    static inline int autoAdsEvery = 30;
    static inline bool autoAdsForceNoSleep = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void Initialize();
    void ShowBanner(bool force);
    void HideBanner();
    void ShowBannerRetryAuto();
    void ShowInterstitial(bool force, const std::string& placement, std::function<void()> callback);
    void ShowInterstitial(std::function<void()> callback) {
        ShowInterstitial(false, "Undefined", std::move(callback));
    }
    void ShowInterstitial(const std::string& placement, std::function<void()> callback) {
        ShowInterstitial(false, placement, std::move(callback));
    }
    void ProposeRewardedVideo(const std::string& placement);
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback);
    void ShowRewardedVideo(std::function<void(bool)> callback) {
        ShowRewardedVideo("Undefined", std::move(callback));
    }
    void SetAutoAds(bool value, const std::string& placement);
    /// Unix time in whole seconds, UTC, from the SDK's wall clock.
    static std::int64_t AdsTime();
    /// Writes "[EasyPlimoAdvertisement] " + value when `debugEnableLog`; a line already written
    /// once goes to the debug log only (the stand-in repeats the same few lines at every level).
    void AdsManagerDebug(const std::string& value) const;

    bool IsBannerDisplayed() const { return isBannerDisplayed; }
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
    bool DebugNoAds() const { return debugNoAds; }
    /// True from the Show event of an interstitial or a rewarded video until its end (the network's
    /// answer, not the loading background's close): the game waits between levels meanwhile.
    bool IsFullScreenAdDisplayed() const { return fullScreenAds > 0; }

    Platform::Event<> OnBannerDisplayed, OnBannerNotDisplayed;
    Platform::Event<> OnInterstitialAvailable, OnInterstitialNotAvailable, OnInterstitialShow,
        OnInterstitialHide;
    Platform::Event<> OnRewardedVideoAvailable, OnRewardedVideoNotAvailable, OnRewardedShow, OnRewardedHide;
    /// The banner height (screen pixels) the interface must leave free at the bottom, raised with
    /// the banner's height when it appears and 0 when it goes.
    static inline Platform::Event<float> OnAdsHeightChanged;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("showBannerAtStart", showBannerAtStart);
        v("showBannerAtStartDelay", showBannerAtStartDelay);
        v("showBannerRetryEvery", showBannerRetryEvery);
        v("showBannerRetryMax", showBannerRetryMax);
        v("sendEvent", sendEvent);
        v("displayBackgroundForAds", displayBackgroundForAds);
        v("autoAdsPlacement", autoAdsPlacement);
        v("debugEnableLog", debugEnableLog);
        v("debugNoAds", debugNoAds);
    }

    bool showBannerAtStart = true;
    float showBannerAtStartDelay = 5;
    float showBannerRetryEvery = 15;
    float showBannerRetryMax = std::numeric_limits<float>::infinity();
    bool sendEvent = true;
    bool displayBackgroundForAds = true;
    bool isBannerDisplayed = false;
    bool bIsBannerDisplayed = false;
    bool isInterstitialAvailable = false;
    bool bIsInterstitialAvailable = false;
    bool isRewardedVideoAvailable = false;
    bool bIsRewardedVideoAvailable = false;
    std::int64_t lastAdsAt = 0;
    Platform::Ref<Advertisements::LoadingAdsBackground> loadingAdsBackground;
    bool autoAds = false;
    std::string autoAdsPlacement = "undefined";
    float autoAdsLastInteraction = 0;
    bool autoAdsDisplayed = false;
    bool debugEnableLog = false;
    bool debugNoAds = false;

private:
    void Design(const std::string& eventName) const;
    mutable std::unordered_set<std::string> linesWritten;
    void OnTouchDown(const TouchInput::FingerTouch& touch);
    bool initialized = false;
    double bannerStartAt = -1; ///< real time of the first automatic banner request; <0 none
    double bannerRetryAt = -1; ///< scaled time of the next retry; <0 none
    float bannerRetryCount = 0;
    bool touchSubscribed = false;
    int fullScreenAds = 0; ///< full-screen ads started and not yet ended
};

} // namespace BrelkTools::PlimoManager
