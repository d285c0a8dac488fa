/*
 * Builds colon-joined text keys from level, step and world numbers and sends them to the
 * game-analytics service as design or progression events. Level and step objects come from the
 * current engine's AnalyticsCache, so asking again for the same number gives the same object, with
 * the world and start time it was given earlier. Start notes the session play time, and complete
 * or failed send the result followed by the time elapsed since that note. A start therefore has to
 * come first for the time to cover one attempt.
 */
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/sdk/SdkServices.h"
#include "services/AnalyticsTime.h"

namespace BrelkTools::PlimoManager {

using Platform::Sdk::ProgressionStatus;
using Platform::Sdk::SdkServices;

namespace {

Platform::Sdk::GameAnalyticsSdk& Sdk() {
    return SdkServices::Current().GameAnalytics();
}

} // namespace

// The sign is written apart from the padded digits because a width of four would count it, turning
// -1 into "-001". Widening to long long first lets the lowest int be negated without overflow.
// Four is a minimum: 12345 keeps all five digits.
std::string Analytics::NumberKey(const std::string& prefix, int number) {
    // Four digits after the sign: -1 gives "-0001", like the "0000" custom format.
    const long long value = number;
    if (value < 0) return fmt::format("{}-{:04d}", prefix, -value);
    return fmt::format("{}{:04d}", prefix, value);
}

float Analytics::SessionPlaytime() {
    const auto* clock = Analyticss::AnalyticsTime::Instance();
    return clock ? clock->SessionPlaytime() : 0.0f;
}

Analytics::LevelEvent& Analytics::GetLevel(int index, const std::string& id) {
    return Platform::Engine::Current().Get<AnalyticsCache>().Level(index, id);
}

// Binary search over byNumber, which holds positions in levelEvents rather than the events
// themselves. Making levels 5, 9 and 7 in that order leaves the events in that order and byNumber
// as 0, 2, 1.
Analytics::LevelEvent& AnalyticsCache::Level(int number, const std::string& analyticsId) {
    auto at =
        std::lower_bound(byNumber.begin(), byNumber.end(), number, [this](std::uint32_t position, int n) {
            return levelEvents[position].Number() < n;
        });
    if (at != byNumber.end() && levelEvents[*at].Number() == number) {
        bLevelEvent = &levelEvents[*at];
        return *bLevelEvent;
    }
    const std::string* idKey = nullptr;
    // Set elements keep their address when the table grows, so events can hold this pointer.
    // Inserting a key that is already present returns the existing one.
    if (!analyticsId.empty()) idKey = &*idKeys.insert("LvlId_" + analyticsId).first;
    // Taken before the append, while the size is still the index the new event will get.
    const auto position = static_cast<std::uint32_t>(levelEvents.size());
    // Appending to a deque leaves references to its elements valid, which callers holding a
    // LevelEvent rely on.
    levelEvents.emplace_back(number, idKey);
    byNumber.insert(at, position);
    bLevelEvent = &levelEvents.back();
    return *bLevelEvent;
}

Analytics::StepEvent& AnalyticsCache::Step(Analytics::LevelEvent& level, int number) {
    // The level number is part of the key, so step 2 of level 3 and step 2 of level 4 are separate
    // events. Map nodes never move, so the returned reference survives later insertions.
    auto it = stepEvents.try_emplace({level.Number(), number}, level, number).first;
    bStepEvent = &it->second;
    return it->second;
}

void Analytics::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(eventName);
}

void Analytics::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(eventName, eventValue);
}

// The shared empty string gives callers without an id a reference that outlives the call.
const std::string& Analytics::LevelEvent::Id() const {
    static const std::string none;
    return id ? *id : none;
}

std::string Analytics::LevelEvent::World() const {
    return hasWorld ? NumberKey("World_", world) : std::string();
}

std::string Analytics::LevelEvent::IndexAndWorld() const {
    return hasWorld ? Index() + ":" + World() : Index();
}

// The flag is separate from the number because 0 is a usable world, giving "World_0000".
void Analytics::LevelEvent::SetWorld(int worldIndex) {
    world = worldIndex;
    hasWorld = true;
}

Analytics::StepEvent& Analytics::LevelEvent::GetStep(int stepIndex) {
    return Platform::Engine::Current().Get<AnalyticsCache>().Step(*this, stepIndex);
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(Index() + ":" + eventName);
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(Index() + ":" + eventName, eventValue);
}

// A repeated start moves the start time forward, so the next time event covers only the latest
// attempt.
void Analytics::LevelEvent::ProgressionStart() {
    Sdk().ProgressionEvent(ProgressionStatus::Start, Index());
    if (id) Sdk().ProgressionEvent(ProgressionStatus::Start, *id);
    sessionPlaytimeStart = SessionPlaytime();
}

void Analytics::LevelEvent::ProgressionComplete() {
    Sdk().ProgressionEvent(ProgressionStatus::Complete, Index());
    if (id) Sdk().ProgressionEvent(ProgressionStatus::Complete, *id);
    ProgressionTime();
}

void Analytics::LevelEvent::ProgressionFailed() {
    Sdk().ProgressionEvent(ProgressionStatus::Fail, Index());
    if (id) Sdk().ProgressionEvent(ProgressionStatus::Fail, *id);
    ProgressionTime();
}

// Started at 12.5 s and finished at 40 s sends 27.5. The start time is not cleared, and without
// any start it is 0, so the value is then the whole session play time.
void Analytics::LevelEvent::ProgressionTime() {
    Sdk().DesignEvent("Time:" + Index(), SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::LevelEvent::Reset() {
    Sdk().DesignEvent("Reset:" + Index());
}

void Analytics::LevelEvent::Skip() {
    Sdk().DesignEvent("Skip:" + Index());
}

void Analytics::LevelEvent::Money(int value, int valueInWallet) {
    const std::string key = IndexAndWorld();
    Sdk().DesignEvent("ClaimableMoney:" + key, static_cast<float>(value));
    Sdk().DesignEvent("TotalMoney:" + key, static_cast<float>(valueInWallet));
}

void Analytics::LevelEvent::Score(int value) {
    Sdk().DesignEvent("Score:" + IndexAndWorld(), static_cast<float>(value));
}

void Analytics::LevelEvent::Progression(int value) {
    Sdk().DesignEvent("Progression:" + IndexAndWorld(), static_cast<float>(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, int value) {
    PlayerPerformance(name, std::to_string(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, float value) {
    // The value becomes text inside the event key, so NaN and infinity are replaced before
    // formatting.
    if (!std::isfinite(value)) {
        Platform::Log::Warning("Analytics: performance value {} of {} is not finite; sent as 0", name,
                               Index());
        value = 0;
    }
    PlayerPerformance(name, fmt::format("{}", value));
}

// The value is part of the name, so each distinct value makes a distinct key: name "Stars" with 3
// on level 7 without a world gives "PlayerPerformance:Level_0007:Stars:3".
void Analytics::LevelEvent::PlayerPerformance(const std::string& name, const std::string& value) {
    Sdk().DesignEvent("PlayerPerformance:" + IndexAndWorld() + ":" + name + ":" + value);
}

void Analytics::LevelEvent::IncrementalUpgrade(const std::string& name, int level) {
    Sdk().DesignEvent(name + "Lvl:" + IndexAndWorld() + ":" + std::to_string(level));
}

void Analytics::LevelEvent::IncrementalOfflineReward(int value) {
    Sdk().DesignEvent("OfflineReward:" + IndexAndWorld(), static_cast<float>(value));
}

// Step keys use the level's Index(), so a world set on the level does not appear in them.
void Analytics::StepEvent::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(levelEvent->Index() + ":" + Index() + ":" + eventName);
}

void Analytics::StepEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(levelEvent->Index() + ":" + Index() + ":" + eventName, eventValue);
}

// Sent once under the level and step keys; unlike a level start, the id key is not reported.
void Analytics::StepEvent::ProgressionStart() {
    Sdk().ProgressionEvent(ProgressionStatus::Start, levelEvent->Index(), Index());
    sessionPlaytimeStart = SessionPlaytime();
}

void Analytics::StepEvent::ProgressionComplete() {
    Sdk().ProgressionEvent(ProgressionStatus::Complete, levelEvent->Index(), Index());
    ProgressionTime();
}

void Analytics::StepEvent::ProgressionFailed() {
    Sdk().ProgressionEvent(ProgressionStatus::Fail, levelEvent->Index(), Index());
    ProgressionTime();
}

// Measured from the step's own start, independent of when the level was started.
void Analytics::StepEvent::ProgressionTime() {
    Sdk().DesignEvent("Time:" + levelEvent->Index() + ":" + Index(),
                      SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::StepEvent::Reset() {
    Sdk().DesignEvent("Reset:" + levelEvent->Index() + ":" + Index());
}

void Analytics::StepEvent::Skip() {
    Sdk().DesignEvent("Skip:" + levelEvent->Index() + ":" + Index());
}

} // namespace BrelkTools::PlimoManager
