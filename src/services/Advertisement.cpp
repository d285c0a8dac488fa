/*
 * Puts the game's banner, interstitial and rewarded video calls in front of the ad SDK and decides
 * when they may go through. Update polls the SDK once a frame, copies the raw bIs... values into
 * the published is... flags and raises an event when one changes; the full-screen show methods
 * rely on those published flags. A full-screen request ends in one call of the caller's callback,
 * whether the ad is refused, fails, finishes or has its loading background closed. The time of the
 * last ad spaces out unforced interstitials and automatic ads, which Update starts after a spell
 * without touches.
 */
#include "services/Advertisement.h"

#include "core/BuildSetting.h"
#include "input/TouchInputHandler.h"
#include "input/TouchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SdkServices.h"
#include "presentation/NimbTime.h"
#include "services/BrelkInternal.h"
#include "services/BrelkSDK.h"
#include "services/RemoteConfig.h"
#include "services/SdkAdvertisementManager.h"
#include "ui/SafeArea.h"

namespace BrelkTools::PlimoManager {

GRAVIK_REGISTER(Advertisement, "BrelkTools.PlimoManager.Advertisement")

namespace {

using EasyRemoteConfigs::RemoteConfigRegistry;

// The constant exists for its initializer, which registers the settings when the program starts.
// The handlers write static fields, so a remote value can arrive before an Advertisement object
// exists.
const bool remoteSettings =
    (RemoteConfigRegistry::AddSetting(
         "InterEvery", "Minimal time before interstitial",
         std::function<void(int)>([](int v) { Advertisement::showAdsEvery = v; })),
     RemoteConfigRegistry::AddSetting("AutoAds", "Enable auto ads", std::function<void(bool)>([](bool v) {
                                          Advertisement::autoAdsEnable = v;
                                      })),
     RemoteConfigRegistry::AddSetting(
         "AutoAdsEvery", "Minimal afk time before an auto ads start",
         std::function<void(int)>([](int v) { Advertisement::autoAdsEvery = v; })),
     RemoteConfigRegistry::AddSetting(
         "AutoAdsForce", "Force no sleep when auto ads are enabled",
         std::function<void(bool)>([](bool v) { Advertisement::autoAdsForceNoSleep = v; })));

// What scene data may bind: buttons and screens call the facade by name.
const bool sceneMethods = [] {
    using Platform::SceneMethods;
    using Advertisements::LoadingAdsBackground;
    // The same name is registered once without and once with an argument, so a scene can bind
    // either form; the plain one does not force.
    SceneMethods::Register<Advertisement>("ShowBanner", [](Advertisement& a) { a.ShowBanner(false); });
    SceneMethods::Register<Advertisement, bool>("ShowBanner",
                                                [](Advertisement& a, bool force) { a.ShowBanner(force); });
    SceneMethods::Register<Advertisement>("HideBanner", [](Advertisement& a) { a.HideBanner(); });
    SceneMethods::Register<Advertisement>("ShowInterstitial",
                                          [](Advertisement& a) { a.ShowInterstitial(nullptr); });
    SceneMethods::Register<Advertisement, std::string>(
        "ShowInterstitial",
        [](Advertisement& a, const std::string& placement) { a.ShowInterstitial(placement, nullptr); });
    // The scene passes just the switch, so the placement already set is handed back in unchanged.
    SceneMethods::Register<Advertisement, bool>(
        "SetAutoAds", [](Advertisement& a, bool value) { a.SetAutoAds(value, a.autoAdsPlacement); });
    SceneMethods::Register<Advertisement>("ProposeRewardedVideo",
                                          [](Advertisement& a) { a.ProposeRewardedVideo("Undefined"); });
    SceneMethods::Register<Advertisement, std::string>(
        "ProposeRewardedVideo",
        [](Advertisement& a, const std::string& placement) { a.ProposeRewardedVideo(placement); });
    SceneMethods::Register<LoadingAdsBackground>("ButtonClose",
                                                 [](LoadingAdsBackground& b) { b.ButtonClose(); });
    return true;
}();

// Can return null, so the callers check it; they ask again at each use and do not keep the
// pointer.
Brelk::PlimoSDK::Advertisement::AdvertisementManager* Sdk() {
    return Brelk::PlimoSDK::BrelkSDK::Advertisement();
}

} // namespace

namespace Advertisements {

GRAVIK_REGISTER(LoadingAdsBackground, "BrelkTools.PlimoManager.Advertisements.LoadingAdsBackground")

void LoadingAdsBackground::Activate(std::function<void()> value) {
    GetGameObject().SetActive(true);
    // Replaces a callback still stored from before without running it.
    callback = std::move(value);
}

// Drops the callback without running it. Code that still owes the caller an answer has to give it
// separately.
void LoadingAdsBackground::Deactivate() {
    GetGameObject().SetActive(false);
    callback = nullptr;
}

void LoadingAdsBackground::ButtonClose() {
    // The callback is moved out and the field cleared before it runs, so a second press from
    // within it finds nothing to run. A moved-from std::function has no defined content, hence the
    // explicit null.
    auto run = std::move(callback);
    callback = nullptr;
    if (run) run();
    Deactivate();
}

} // namespace Advertisements

void Advertisement::Awake() {
    Base::Awake();
    // The base Awake may have marked this object for destruction; it then leaves the build
    // settings unapplied.
    if (IsDestroying()) return;
    using Core::BuildHelpers::BuildSetting;
    using Core::BuildHelpers::BuildTypes;
    if (const BuildSetting* build = BuildSetting::Instance()) {
        // The build type overrides both debug flags. UA builds run without ads: banner calls do
        // nothing, interstitial calls go straight to their callback and rewarded calls grant the
        // reward. Without a BuildSetting the flags keep the values they had.
        switch (build->buildType) {
        case BuildTypes::Development:
            debugEnableLog = true;
            debugNoAds = false;
            break;
        case BuildTypes::UA:
            debugEnableLog = false;
            debugNoAds = true;
            break;
        case BuildTypes::SoftLaunch:
        case BuildTypes::Launch:
            debugEnableLog = false;
            debugNoAds = false;
            break;
        }
    }
}

void Advertisement::Start() {
    Initialize();
}

void Advertisement::Initialize() {
    // A second call would subscribe to touches twice and restart the ad interval.
    if (initialized) return;
    initialized = true;
    if (displayBackgroundForAds)
        loadingAdsBackground =
            GetGameObject().GetComponentInChildren<Advertisements::LoadingAdsBackground>(true);
    TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Add(this, &Advertisement::OnTouchDown);
    touchSubscribed = true;
    // Start-up counts as an ad just seen, so the first unforced interstitial has to wait the full
    // interval.
    lastAdsAt = AdsTime();
    // A negative bannerStartAt means nothing is planned; Update shows the banner once real time
    // reaches the value set here.
    if (showBannerAtStart) bannerStartAt = Platform::Time::RealtimeSinceStartup() + showBannerAtStartDelay;
}

void Advertisement::OnDestroy() {
    Base::OnDestroy();
    // The touch manager is shared and would go on calling a destroyed object. The flag covers an
    // object destroyed before Initialize ran.
    if (touchSubscribed)
        TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Remove(this, &Advertisement::OnTouchDown);
    touchSubscribed = false;
}

void Advertisement::OnTouchDown(const TouchInput::FingerTouch&) {
    autoAdsLastInteraction = NimbTime::Current();
}

// Coming back to the app counts as a touch, so an automatic ad has to wait the whole idle time
// again.
void Advertisement::OnApplicationFocus(bool focus) {
    if (focus) autoAdsLastInteraction = NimbTime::Current();
}

// Whole seconds of UTC, used for the interval between ads. Idle time is measured with NimbTime
// instead, so values of the two must not be compared.
std::int64_t Advertisement::AdsTime() {
    return Platform::Sdk::SdkServices::Current().Clock().UtcSeconds();
}

// A text is logged as a message the first time and at debug level after that, so repeated lines
// such as banner retries do not flood the log. The set keeps each distinct text for the life of
// the object.
void Advertisement::AdsManagerDebug(const std::string& value) const {
    if (!debugEnableLog) return;
    if (linesWritten.insert(value).second)
        Platform::Log::Message("[EasyPlimoAdvertisement] {}", value);
    else
        Platform::Log::Debug("[EasyPlimoAdvertisement] {}", value);
}

void Advertisement::Design(const std::string& eventName) const {
    if (sendEvent) Platform::Sdk::SdkServices::Current().GameAnalytics().DesignEvent(eventName);
}

// A forced call asks the SDK again even when the banner counts as displayed. It is meant for the
// retry and sends no analytics event, so one wish for a banner is not counted several times.
void Advertisement::ShowBanner(bool force) {
    if (debugNoAds || (isBannerDisplayed && !force)) return;
    AdsManagerDebug("[Banner] Show");
    if (!force) Design("AdsEstimation:Banner:Show");
    if (auto* sdk = Sdk()) sdk->ShowBanner(nullptr);
    // Records the wish only; the events and the layout change follow when Update compares it with
    // the published flag.
    bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
    // A banner asked for but not shown yet is hidden too: its request must not come back later.
    if (debugNoAds || (!isBannerDisplayed && !bIsBannerDisplayed)) return;
    AdsManagerDebug("[Banner] Hide");
    Design("AdsEstimation:Banner:Hide");
    if (auto* sdk = Sdk()) sdk->HideBanner();
    // Update sees the change, publishes it and gives the banner's room back to the layout.
    bIsBannerDisplayed = false;
}

// Shows the banner and starts a fresh round of retries, the first one showBannerRetryEvery later.
void Advertisement::ShowBannerRetryAuto() {
    ShowBanner(false);
    bannerRetryCount = 0;
    bannerRetryAt = Platform::Time::Now() + showBannerRetryEvery;
}

void Advertisement::Update() {
    const double real = Platform::Time::RealtimeSinceStartup();
    // The start delay runs on real time and the retries below on Time::Now. The start time is
    // cleared first, so this happens once.
    if (bannerStartAt >= 0 && real >= bannerStartAt) {
        bannerStartAt = -1;
        ShowBannerRetryAuto();
    }
    if (bannerRetryAt >= 0 && Platform::Time::Now() >= bannerRetryAt) {
        bannerRetryAt = Platform::Time::Now() + showBannerRetryEvery;
        ++bannerRetryCount;
        // Only while the game wants a banner: after HideBanner the retry must not bring it back.
        if (bIsBannerDisplayed) ShowBanner(true);
        // The check comes after the attempt, so a maximum of 3 allows four tries: the fourth
        // raises the count to 4 and ends the round. Tries skipped while no banner is wanted count
        // too.
        if (bannerRetryCount > showBannerRetryMax) bannerRetryAt = -1;
    }

    auto* sdk = Sdk();
    // The published state follows the request: a banner that fails to load is asked for again by
    // the retry, and the layout keeps its room meanwhile.
    const bool shown = bIsBannerDisplayed;
    // Acts on a change only. The published flag is updated before the events go out, so a listener
    // that reads it sees the new state.
    if (shown != isBannerDisplayed) {
        isBannerDisplayed = shown;
        if (shown) {
            AdsManagerDebug("[Banner] Shown");
            OnBannerDisplayed.Invoke();
            const auto height =
                static_cast<float>(Brelk::Internal::BrelkInternal::Constants().BannerPixels());
            // The safe area is told before the listeners, so their handlers can already work with
            // the new layout height.
            Menus::Utils::SafeArea::AdsHeightChanged(height);
            OnAdsHeightChanged.Invoke(height);
        } else {
            AdsManagerDebug("[Banner] Hidden");
            OnBannerNotDisplayed.Invoke();
            Menus::Utils::SafeArea::AdsHeightChanged(0);
            OnAdsHeightChanged.Invoke(0.0f);
        }
    }

    // Without an SDK the ad counts as unavailable, which also closes the show methods, since they
    // test the published flag.
    bIsInterstitialAvailable = sdk && sdk->IsInterstitialAvailable();
    if (bIsInterstitialAvailable != isInterstitialAvailable) {
        isInterstitialAvailable = bIsInterstitialAvailable;
        AdsManagerDebug(isInterstitialAvailable ? "[Interstitial] Available"
                                                : "[Interstitial] Not Available");
        (isInterstitialAvailable ? OnInterstitialAvailable : OnInterstitialNotAvailable).Invoke();
    }
    bIsRewardedVideoAvailable = sdk && sdk->IsRewardedVideoAvailable();
    if (bIsRewardedVideoAvailable != isRewardedVideoAvailable) {
        isRewardedVideoAvailable = bIsRewardedVideoAvailable;
        AdsManagerDebug(isRewardedVideoAvailable ? "[Rewarded] Available" : "[Rewarded] Not Available");
        (isRewardedVideoAvailable ? OnRewardedVideoAvailable : OnRewardedVideoNotAvailable).Invoke();
    }

    // An automatic ad needs both a long enough idle time and the interval since the last ad. With
    // autoAdsEvery at 30 and the last touch at 100, the idle part is met once the time passes 130.
    const float now = NimbTime::Current();
    if (autoAdsEnable && autoAds && !autoAdsDisplayed && isInterstitialAvailable &&
        autoAdsLastInteraction + static_cast<float>(autoAdsEvery) < now &&
        lastAdsAt + showAdsEvery < AdsTime()) {
        // Set before the call, because ShowInterstitial may run the callback before it returns;
        // set afterwards, the flag would stay true and block further automatic ads.
        autoAdsDisplayed = true;
        Platform::Ref<Advertisement> self(this);
        // Forced, since the interval was checked just above. The callback restarts the idle time
        // even when no ad was shown, so a refusal is not followed by a new try on the next frame.
        ShowInterstitial(true, autoAdsPlacement, [self] {
            if (Advertisement* ads = self.Get()) {
                ads->autoAdsDisplayed = false;
                ads->autoAdsLastInteraction = NimbTime::Current();
            }
        });
    }
}

void Advertisement::SetAutoAds(bool value, const std::string& placement) {
    autoAds = value;
    autoAdsPlacement = placement;
    if (!value) {
        // Switching off sets this value in every case, also when autoAdsForceNoSleep was off and
        // the timeout had not been changed.
        Platform::Screen::SetSleepTimeout(-2);
        return;
    }
    // Idle time from before the switch does not count, or an ad could start the moment automatic
    // ads are turned on.
    autoAdsLastInteraction = NimbTime::Current();
    if (autoAdsForceNoSleep) Platform::Screen::SetSleepTimeout(-1);
}

void Advertisement::ShowInterstitial(bool force, const std::string& placement,
                                     std::function<void()> callback) {
    // With ads off the caller's flow goes on at once, as if the ad were over.
    if (debugNoAds) {
        if (callback) callback();
        return;
    }
    auto* sdk = Sdk();
    // Force skips the interval but not the availability check. The comparison is strict: with an
    // interval of 30 and the last ad at 1000, an unforced call passes from 1031 on.
    const bool showable = sdk && isInterstitialAvailable && (force || lastAdsAt + showAdsEvery < AdsTime());
    if (!showable) {
        if (callback) callback();
        return;
    }
    AdsManagerDebug("[Interstitial] Show -> PLACEMENT " + placement);
    Design("AdsEstimation:Interstitial:Show");
    Design("AdsEstimation:Interstitial:Placement:" + placement + ":Show");

    // The caller's callback runs once: when the ad ends, or earlier if the player closes the
    // loading background.
    auto pending = std::make_shared<std::function<void()>>(std::move(callback));
    // The copies of this function share one stored callback through the pointer. Whichever runs
    // first takes it out, and later calls find it empty.
    auto runPending = [pending] {
        auto run = std::move(*pending);
        *pending = nullptr;
        if (run) run();
    };
    // The SDK may answer before its call returns. These two flags, shared with the handler, tell
    // that case from an ad that really opened.
    auto started = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    Platform::Ref<Advertisement> self(this);
    sdk->ShowInterstitial([self, placement, runPending, started, ended](bool shown) {
        *ended = true;
        Advertisement* ads = self.Get();
        // The counter goes up only after the SDK call has returned, so an answer given within the
        // call must not lower it.
        if (ads && *started) --ads->fullScreenAds;
        if (!shown) {
            // Refused (too soon for the network) or failed: nothing was watched.
            if (ads) {
                ads->AdsManagerDebug("[Interstitial] Failed -> PLACEMENT " + placement);
                // Listeners get the hide event for a failed ad only if they were told of its
                // start.
                if (*started) ads->OnInterstitialHide.Invoke();
                if (auto* background = ads->loadingAdsBackground.Get()) background->Deactivate();
                ads->Design("AdsEstimation:Interstitial:Failed");
            }
            runPending();
            return;
        }
        if (ads) {
            ads->AdsManagerDebug("[Interstitial] Completed -> PLACEMENT " + placement);
            // The interval restarts for an ad that was shown; a failed one leaves the time alone,
            // so another try need not wait.
            ads->lastAdsAt = AdsTime();
            ads->OnInterstitialHide.Invoke();
        }
        runPending();
        if (ads) {
            if (auto* background = ads->loadingAdsBackground.Get()) background->Deactivate();
            ads->Design("AdsEstimation:Interstitial:Completed");
            ads->Design("AdsEstimation:Interstitial:Placement:" + placement + ":Completed");
        }
    });
    if (*ended) return; // answered at once: no background, no Show event
    *started = true;
    // Counts the full-screen ads now open; the handler above takes it down again when the ad ends.
    ++fullScreenAds;
    // Closing the background runs the same one-time function as the end of the ad, so the caller
    // goes on at whichever comes first.
    if (auto* background = loadingAdsBackground.Get()) background->Activate(runPending);
    OnInterstitialShow.Invoke();
}

// Reports that a video was offered and shows nothing; ShowRewardedVideo does the showing.
void Advertisement::ProposeRewardedVideo(const std::string& placement) {
    AdsManagerDebug("[Rewarded] Propose -> PLACEMENT " + placement);
    Design("AdsEstimation:Rewarded:Propose");
    Design("AdsEstimation:Rewarded:Placement:" + placement + ":Propose");
}

void Advertisement::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback) {
    if (debugNoAds) {
        // With ads off the reward is granted without a video, so rewarded features can still be
        // used.
        if (callback) callback(true);
        return;
    }
    auto* sdk = Sdk();
    // No interval applies here, unlike for interstitials; a video that is not available answers
    // false at once.
    if (!sdk || !isRewardedVideoAvailable) {
        if (callback) callback(false);
        return;
    }
    AdsManagerDebug("[Rewarded] Show -> PLACEMENT " + placement);
    Design("AdsEstimation:Rewarded:Show");
    Design("AdsEstimation:Rewarded:Placement:" + placement + ":Show");

    // The same one-time scheme as for interstitials, with the outcome passed along to the caller.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(callback));
    auto runPending = [pending](bool rewarded) {
        auto run = std::move(*pending);
        *pending = nullptr;
        if (run) run(rewarded);
    };
    auto started = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    Platform::Ref<Advertisement> self(this);
    sdk->ShowRewardedVideo([self, placement, runPending, started, ended](bool rewarded) {
        *ended = true;
        Advertisement* ads = self.Get();
        if (ads && *started) --ads->fullScreenAds;
        const char* outcome = rewarded ? "Completed" : "Cancelled";
        if (ads) {
            ads->AdsManagerDebug(std::string("[Rewarded] ") + outcome + " -> PLACEMENT " + placement);
            // A cancelled video restarts the interval too, so an unforced interstitial does not
            // follow right after it.
            ads->lastAdsAt = AdsTime();
            // A video that ended within the SDK call without a reward raises no hide event, since
            // no show event was sent for it.
            if (*started || rewarded) ads->OnRewardedHide.Invoke();
        }
        runPending(rewarded);
        if (ads) {
            if (auto* background = ads->loadingAdsBackground.Get()) background->Deactivate();
            ads->Design(std::string("AdsEstimation:Rewarded:") + outcome);
            ads->Design("AdsEstimation:Rewarded:Placement:" + placement + ":" + outcome);
        }
    });
    if (*ended) return; // answered at once: no background, no Show event
    *started = true;
    ++fullScreenAds;
    // Closing the background answers false and uses up the callback, so an outcome the SDK reports
    // later still reaches the events and analytics but not the caller.
    if (auto* background = loadingAdsBackground.Get())
        background->Activate([runPending] { runPending(false); });
    OnRewardedShow.Invoke();
}

} // namespace BrelkTools::PlimoManager
