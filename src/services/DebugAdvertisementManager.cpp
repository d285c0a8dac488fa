/*
 * Simulates an ad network from a settings file and a seeded generator. Each full-screen kind has a
 * slot that StartLoad arms with a due time; nothing ticks in between, so a load settles when
 * somebody asks for availability after that time. A show refuses while an overlay is open, uses up
 * the slot's ad, may draw a failure, and otherwise instantiates the overlay prefab, which takes
 * over the caller's callback. Banners skip the slots and set a flag on the SDK's public ad
 * manager.
 */
#include "services/DebugAdvertisementManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "services/BrelkSDK.h"
#include "services/DebugInterstitial.h"
#include "services/SdkAdvertisementManager.h"

namespace Brelk::Internal::DebugAds {

namespace {

// Overwrites just the fields the file names, so files applied in turn win field by field: a
// content file with latency 2 and an override without that key leave 2.
void ApplyFile(DebugAdsSettings& settings, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    std::string error;
    if (!Platform::ParseJson(text.str(), root, error, path)) {
        Platform::Log::Error("Debug ads: {}; ignored", error);
        return;
    }
    if (!root.is_object()) {
        Platform::Log::Error("Debug ads: {} is not a JSON object; ignored", path);
        return;
    }
    // Both bounds are accepted. The type test comes first because get<double> throws on a string
    // or an object. A refused value leaves its field alone and the remaining fields are still
    // read.
    auto read = [&](const char* key, float& field, float min, float max) {
        if (!root.contains(key)) return;
        const auto& value = root[key];
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < min ||
            value.get<double>() > max) {
            Platform::Log::Warning("Debug ads: {}: \"{}\" must be a number from {} to {}; {} kept", path, key,
                                   min, max, field);
            return;
        }
        field = value.get<float>();
    };
    read("fillRate", settings.fillRate, 0, 1);
    read("latency", settings.latency, 0, 3600);
    read("failureRate", settings.failureRate, 0, 1);
    read("interstitialTimer", settings.interstitialTimer, 0, 3600);
    read("rewardedTimer", settings.rewardedTimer, 0, 3600);
    read("autoClose", settings.autoClose, -1, 3600);
}

double Now() {
    return Platform::Time::RealtimeSinceStartup();
}

} // namespace

DebugAdsSettings DebugAdsSettings::Load(const std::string& contentPath, const std::string& dataPath) {
    DebugAdsSettings settings;
    ApplyFile(settings, Platform::Files::Join(contentPath, resourceFile));
    if (!dataPath.empty()) ApplyFile(settings, Platform::Files::Join(dataPath, overrideFileName));
    // Runs after both files, so a negative value from either one is raised too; an explicit 5
    // stays 5.
    if (unattended && settings.autoClose < 0) settings.autoClose = 0;
    return settings;
}

DebugAdvertisementManager::DebugAdvertisementManager(DebugAdsSettings value, std::uint32_t seed)
    : settings(value), random(seed ^ 0xAD5u) {}

// Scales one generator value to u in [0, 1): the divisor is the range plus one, so even the
// largest value stays below 1. Chance 1 therefore always succeeds and chance 0 never does. Each
// call advances the generator, so adding, dropping or reordering a draw changes the outcomes that
// follow for the same seed.
bool DebugAdvertisementManager::Draw(float chance) {
    // Whole draws from the generator, so a seed gives the same sequence on every machine.
    const double u = static_cast<double>(random() - std::mt19937::min()) /
                     (static_cast<double>(std::mt19937::max() - std::mt19937::min()) + 1.0);
    return u < chance;
}

void DebugAdvertisementManager::Initialize() {
    if (initialized) return;
    initialized = true;
    Platform::Log::Debug("Debug advertisement manager in use, nothing to initialize");
    StartLoad(interstitial);
    StartLoad(rewarded);
}

void DebugAdvertisementManager::StartLoad(Slot& slot) {
    slot.loaded = false;
    slot.readyAt = Now() + settings.latency;
}

// Asking is what moves a load on: the first call at or after readyAt makes the fill draw. Before
// Initialize it answers false and draws nothing, and once loaded it stays true without further
// draws until a show restarts the slot.
bool DebugAdvertisementManager::Available(Slot& slot) {
    if (!initialized) return false;
    if (!slot.loaded && Now() >= slot.readyAt) {
        if (Draw(settings.fillRate))
            slot.loaded = true;
        else
            slot.readyAt = Now() + std::max(settings.latency, 0.1f);
    }
    return slot.loaded;
}

bool DebugAdvertisementManager::IsInterstitialAvailable() {
    return Available(interstitial);
}

bool DebugAdvertisementManager::IsRewardedVideoAvailable() {
    return Available(rewarded);
}

void DebugAdvertisementManager::Show(Slot& slot, bool rewardedVideo, std::function<void(bool)> onDone) {
    // One full-screen ad at a time, as on a device: an overlay nobody closed (a headless run, a
    // player who walked away) must not get another stacked on top of it at every level end.
    if (Showing()) {
        Platform::Log::Warning("Debug ads: the {} is refused, an ad is already on screen",
                               rewardedVideo ? "rewarded video" : "interstitial");
        if (onDone) onDone(false);
        return;
    }
    if (!Available(slot)) {
        if (onDone) onDone(false);
        return;
    }
    // The ad is spent before the failure draw and the overlay lookup, so a show that fails at
    // either point also waits out a new load.
    StartLoad(slot);
    if (Draw(settings.failureRate)) {
        Platform::Log::Warning("Debug ads: the {} failed to show",
                               rewardedVideo ? "rewarded video" : "interstitial");
        if (onDone) onDone(false);
        return;
    }
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::GameObject* original = nullptr;
    // The file is checked first so that a missing overlay ends in the error branch below, with the
    // callback answered false.
    if (std::filesystem::exists(Platform::Files::Join(engine.ContentPath(), overlayResource)))
        original = engine.Assets().LoadPrefab(overlayResource);
    DebugInterstitial* templ = original ? original->GetComponent<DebugInterstitial>() : nullptr;
    if (!templ) {
        Platform::Log::Error("Debug ads: no overlay {}; the ad is reported as failed", overlayResource);
        if (onDone) onDone(false);
        return;
    }
    DebugInterstitial& overlay = Platform::Instantiate(*templ);
    // Keeps the overlay through a scene change, so the ad does not vanish with the scene that
    // asked for it.
    Platform::DontDestroyOnLoad(overlay.GetGameObject());
    showing = &overlay;
    ++shown;
    // From here on the overlay owns the callback and gives the answer when it closes or is
    // destroyed.
    overlay.Initialize(rewardedVideo ? settings.rewardedTimer : settings.interstitialTimer, rewardedVideo,
                       settings.autoClose, std::move(onDone));
}

// An overlay that is being destroyed no longer counts as showing, even while the reference still
// resolves to it.
DebugInterstitial* DebugAdvertisementManager::Showing() const {
    DebugInterstitial* open = showing.Get();
    return open && !open->IsDestroying() ? open : nullptr;
}

void DebugAdvertisementManager::ShowInterstitial(std::function<void(bool)> onShown) {
    Show(interstitial, false, std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) {
    Show(rewarded, true, std::move(onRewardedFinished));
}

// The flag is set before the callback, so the caller already sees the banner as displayed. Without
// a public manager the callback still runs.
void DebugAdvertisementManager::ShowBanner(std::function<void()> onShown) {
    if (auto* manager = PlimoSDK::BrelkSDK::Advertisement()) manager->SetBannerDisplayed(true);
    if (onShown) onShown();
}

void DebugAdvertisementManager::HideBanner(std::function<void()> onHidden) {
    if (auto* manager = PlimoSDK::BrelkSDK::Advertisement()) manager->SetBannerDisplayed(false);
    if (onHidden) onHidden();
}

void DebugAdvertisementManager::ShowTestSuite() {
    Platform::Log::Warning("Editor cannot show mediation test");
}

void DebugAdvertisementManager::RefreshUserConsent(bool) {
    Platform::Log::Warning("Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!");
}

} // namespace Brelk::Internal::DebugAds
