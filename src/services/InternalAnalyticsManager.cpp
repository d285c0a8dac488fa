/*
 * Passes each analytics operation to a list of vendor managers and runs the start-up sequence that
 * makes them usable. Initialize() completes the list first, then initialises the managers, then
 * sends the launch events through the same fan-out that later game events use. The calls are made
 * one after another before the operation returns, so the arguments can be handed on by reference.
 */
#include "services/InternalAnalyticsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/SdkServices.h"

namespace Brelk::Internal::Analytics {

AnalyticsManager::AnalyticsManager() {
    // The entry points at this object's own member, so the object must keep its address: a copied
    // or moved list would still refer to the old one.
    managers.push_back(Entry{&gameEvents, {}});
}

void AnalyticsManager::Initialize() {
    if (initialized) return;
    // Set before any manager is called, so a call to Initialize() from within the start-up returns
    // at once instead of listing the attribution manager twice.
    initialized = true;
    Platform::GameObject* object = Platform::Engine::Current().Find(AttributionManager::objectName);
    AttributionManager* attribution = object ? object->GetComponent<AttributionManager>() : nullptr;
    if (attribution)
        managers.push_back(Entry{nullptr, attribution});
    else
        Platform::Log::Warning("Analytics: no {} object; attribution events are not sent",
                               AttributionManager::objectName);
    // Must come after the attribution manager is listed, so that it is initialised too, and before
    // the first events, since a manager may ignore events until it is initialised.
    ForEach([](IAnalyticsManager& m) { m.Initialize(); });
    // A fresh installation reads 0, sends the install events and stores 1; the next launch reads 1
    // and goes straight to the session events. The game-analytics manager checks its own
    // preference as well, so its first-launch event needs both keys to agree.
    if (Platform::Prefs::GetInt(appInstallEventKey, 0) != 1) {
        ApplicationInstalled();
        Platform::Prefs::SetInt(appInstallEventKey, 1);
    }
    ApplicationSession();
    ActivateSocialApp();
}

void AnalyticsManager::ActivateSocialApp() {
    Platform::Sdk::SocialSdk& social = Platform::Sdk::SdkServices::Current().Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Completion may be reported without success, so the state is asked again inside the callback.
    // The callback holds a reference to the social SDK, which has to outlive the initialisation.
    social.Init([&social] {
        if (social.IsInitialized())
            social.ActivateApp();
        else
            Platform::Log::Error("Analytics: the social SDK failed to initialise");
    });
}

void AnalyticsManager::InterstitialShowed(const std::string& revenue, const std::string& adUnit,
                                          const std::string& countryCode, const std::string& networkName) {
    ForEach([&](IAnalyticsManager& m) { m.InterstitialShowed(revenue, adUnit, countryCode, networkName); });
}

void AnalyticsManager::RewardVideoValidated(const std::string& revenue, const std::string& adUnit,
                                            const std::string& countryCode, const std::string& networkName) {
    ForEach([&](IAnalyticsManager& m) { m.RewardVideoValidated(revenue, adUnit, countryCode, networkName); });
}

void AnalyticsManager::BannerLoaded(const std::string& revenue, const std::string& adUnit,
                                    const std::string& countryCode, const std::string& networkName) {
    ForEach([&](IAnalyticsManager& m) { m.BannerLoaded(revenue, adUnit, countryCode, networkName); });
}

void AnalyticsManager::ApplicationInstalled() {
    ForEach([](IAnalyticsManager& m) { m.ApplicationInstalled(); });
}

void AnalyticsManager::ApplicationSession() {
    ForEach([](IAnalyticsManager& m) { m.ApplicationSession(); });
}

void AnalyticsManager::SendAttResult(int status) {
    ForEach([&](IAnalyticsManager& m) { m.SendAttResult(status); });
}

// Before Initialize() this already reaches the game-analytics manager, listed by the constructor,
// which ignores level and custom events until it is initialised.
void AnalyticsManager::LevelStarted(const std::string& level) {
    ForEach([&](IAnalyticsManager& m) { m.LevelStarted(level); });
}

void AnalyticsManager::LevelPassed(const std::string& level, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelPassed(level, score); });
}

void AnalyticsManager::LevelFailed(const std::string& level, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelFailed(level, score); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName, eventValue); });
}

} // namespace Brelk::Internal::Analytics
