/*
 * Turns level and custom events into calls on the SDK's internal fan-out. A Level builds its key
 * once and puts it into each event it sends, remembering the session play time at its start to
 * report how long the level took. AnalyticsManager forwards plain events and creates Level objects
 * from a number or a key. Each Level has its own start time, so one object should be kept from
 * ProgressionStart to its completion or failure.
 */
#include "services/SdkAnalyticsManager.h"

#include <charconv>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "services/Analytics.h"
#include "services/BrelkInternal.h"
#include "services/CrossPromoManager.h"

namespace Brelk::PlimoSDK::Analytics {

GRAVIK_REGISTER(AnalyticsManager, "Brelk.PlimoSDK.Analytics.AnalyticsManager")

namespace {
Internal::Analytics::AnalyticsManager& FanOut() {
    return Internal::BrelkInternal::Analytics();
}
} // namespace

Level::Level(int number)
    : levelNumber(number), key(BrelkTools::PlimoManager::Analytics::NumberKey("Level_", number)) {}

void Level::ProgressionStart() {
    FanOut().LevelStarted(key);
    playtimeStart = BrelkTools::PlimoManager::Analytics::SessionPlaytime();
}

void Level::ProgressionComplete(int score) {
    FanOut().LevelPassed(key, score);
    PostTime();
}

void Level::ProgressionFailed(int score) {
    FanOut().LevelFailed(key, score);
    PostTime();
}

// Started at 30 and posted at 42.5 seconds of play, level 7 sends "Time:Level_0007" with 12.5. The
// start is not reset, so a second call measures from the same point. Without ProgressionStart it
// is 0, and the whole session play time is sent.
void Level::PostTime() {
    FanOut().CustomEvent("Time:" + key,
                         BrelkTools::PlimoManager::Analytics::SessionPlaytime() - playtimeStart);
}

void Level::Score(int value) {
    FanOut().CustomEvent("Score:" + key, static_cast<float>(value));
}

void Level::Progression(int value) {
    FanOut().CustomEvent("Progression:" + key, static_cast<float>(value));
}

// Sends two events: the amount earned, then the wallet total. EarnMoney(50, 300) gives 50 and 300.
void Level::EarnMoney(int value, int valueInWallet) {
    FanOut().CustomEvent("ClaimableMoney:" + key, static_cast<float>(value));
    FanOut().CustomEvent("TotalMoney:" + key, static_cast<float>(valueInWallet));
}

void Level::Reset() {
    FanOut().CustomEvent("Reset:" + key);
}

void Level::Skip() {
    FanOut().CustomEvent("Skip:" + key);
}

// Here the key comes first, as in "Level_0007:bonus", while the built-in events put it last, as in
// "Skip:Level_0007".
void Level::CustomEvent(const std::string& eventName) {
    FanOut().CustomEvent(key + ":" + eventName);
}

void Level::CustomEvent(const std::string& eventName, float eventValue) {
    FanOut().CustomEvent(key + ":" + eventName, eventValue);
}

void AnalyticsManager::Initialize() {
    const auto* crossPromo = GetGameObject().GetComponent<PlimoSDK::CrossPromo::CrossPromoManager>();
    // Only a cross-promotion component that reports no consent stops the start; without the
    // component the fan-out is initialised. The event methods do not repeat this test.
    if (crossPromo && !crossPromo->GetGdprValue()) return;
    FanOut().Initialize();
}

void AnalyticsManager::LevelStarted(const std::string& level) {
    FanOut().LevelStarted(level);
}

void AnalyticsManager::LevelPassed(const std::string& level, int score) {
    FanOut().LevelPassed(level, score);
}

void AnalyticsManager::LevelFailed(const std::string& level, int score) {
    FanOut().LevelFailed(level, score);
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    FanOut().CustomEvent(eventName);
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    FanOut().CustomEvent(eventName, eventValue);
}

std::unique_ptr<ILevel> AnalyticsManager::GetLevel(int levelNumber) {
    return std::make_unique<Level>(levelNumber);
}

std::unique_ptr<ILevel> AnalyticsManager::GetLevel(const std::string& levelKey) {
    constexpr std::string_view prefix = "Level_";
    int number = 0;
    const bool prefixed = levelKey.rfind(prefix, 0) == 0;
    const char* first = levelKey.data() + (prefixed ? prefix.size() : 0);
    const char* last = levelKey.data() + levelKey.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The whole rest of the key must be a number: "Level_0012" gives 12 and "Level_-3" gives -3,
    // while "Level_12a", a bare "Level_" and a number too big for int are refused.
    if (!prefixed || error != std::errc() || end != last || first == last) {
        Platform::Log::Warning("Analytics: \"{}\" is not a level key; level 0 used", levelKey);
        // Needed because parsing may already have stored a number, such as 12 from "Level_12a" or
        // from a plain "12".
        number = 0;
    }
    return GetLevel(number);
}

} // namespace Brelk::PlimoSDK::Analytics
