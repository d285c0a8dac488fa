/*
 * Translates the game's analytics operations into calls on the game-analytics SDK, which is looked
 * up again for each call. Level and custom events pass only after Initialize() has set the flag;
 * ad and launch events do not look at it, so the caller has to initialise first. The launch events
 * also keep their state in the preferences, which carry it from one run to the next.
 */
#include "services/GameEventsManager.h"

#include <limits>

#include "platform/engine/Prefs.h"
#include "platform/sdk/SdkServices.h"

namespace Brelk::Internal::Analytics {

using Platform::Sdk::AdAction;
using Platform::Sdk::AdType;
using Platform::Sdk::ProgressionStatus;

namespace {
Platform::Sdk::GameAnalyticsSdk& Sdk() {
    return Platform::Sdk::SdkServices::Current().GameAnalytics();
}
} // namespace

void GameEventsManager::Initialize() {
    if (initialized) return;
    Sdk().Initialize();
    initialized = true;
}

void GameEventsManager::InterstitialShowed(const std::string&, const std::string&, const std::string&,
                                           const std::string&) {
    Sdk().AdEvent(AdAction::Show, AdType::Interstitial, "default", "default");
}

void GameEventsManager::RewardVideoValidated(const std::string&, const std::string&, const std::string&,
                                             const std::string&) {
    Sdk().AdEvent(AdAction::Show, AdType::RewardedVideo, "default", "default");
}

void GameEventsManager::BannerLoaded(const std::string&, const std::string&, const std::string&,
                                     const std::string&) {
    Sdk().AdEvent(AdAction::Show, AdType::Banner, "default", "default");
}

void GameEventsManager::ApplicationInstalled() {
    // A missing key reads as 1, so a fresh installation sends the event. The 0 is stored after
    // sending, so a run that ends in between sends it again rather than losing it.
    if (Platform::Prefs::GetInt(firstLaunchKey, 1) != 1) return;
    Sdk().DesignEvent("FirstAppLaunch");
    Platform::Prefs::SetInt(firstLaunchKey, 0);
}

void GameEventsManager::ApplicationSession() {
    const int previous = Platform::Prefs::GetInt(sessionCountKey, 0);
    // A counter at the top of its range stays there rather than wrapping to a negative count.
    const int count = previous == std::numeric_limits<int>::max() ? previous : previous + 1;
    // A first session reads 0 and sends 1; a stored 7 sends 8. The value travels as a float, which
    // holds whole counts exactly up to 16777216.
    Sdk().DesignEvent("AppLaunch", static_cast<float>(count));
    Platform::Prefs::SetInt(sessionCountKey, count);
}

// Defined only because the interface makes the operation pure virtual.
void GameEventsManager::SendAttResult(int) {}

void GameEventsManager::LevelStarted(const std::string& level) {
    if (!initialized) return;
    Sdk().ProgressionEvent(ProgressionStatus::Start, level);
}

void GameEventsManager::LevelPassed(const std::string& level, int score) {
    if (!initialized) return;
    Sdk().ProgressionEvent(ProgressionStatus::Complete, level, score);
}

void GameEventsManager::LevelFailed(const std::string& level, int score) {
    if (!initialized) return;
    Sdk().ProgressionEvent(ProgressionStatus::Fail, level, score);
}

void GameEventsManager::CustomEvent(const std::string& eventName) {
    if (!initialized) return;
    Sdk().DesignEvent(eventName);
}

void GameEventsManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (!initialized) return;
    Sdk().DesignEvent(eventName, eventValue);
}

} // namespace Brelk::Internal::Analytics
