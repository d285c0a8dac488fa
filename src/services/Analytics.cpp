/*
 * Builds event names from fixed prefixes and numbered keys and passes each event to the
 * game-analytics service at once; nothing is queued here. GetLevel hands out a cached LevelEvent
 * and its GetStep a cached StepEvent, so a start time stored by one call is still there for a
 * later one. A progression start stores the session play time, and the matching complete or fail
 * sends the difference as a separate "Time:" event. SetWorld affects the value events only;
 * progression, time, reset, skip, custom and step events leave the world out.
 */
#include "services/Analytics.h"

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

std::string Analytics::NumberKey(const std::string& prefix, int number) {
    // Four digits after the sign: -1 gives "-0001", like the "0000" custom format.
    const long long value = number;
    // The sign is written apart because {:04d} counts it in the width and would give -001 for -1.
    // The negation works on the long long, since the lowest int has no positive int counterpart.
    if (value < 0) return fmt::format("{}-{:04d}", prefix, -value);
    // Four is a minimum width, so 12345 keeps all five digits.
    return fmt::format("{}{:04d}", prefix, value);
}

// While there is no clock, both ends of a measured span read 0, so time events carry 0.
float Analytics::SessionPlaytime() {
    const auto* clock = Analyticss::AnalyticsTime::Instance();
    return clock ? clock->SessionPlaytime() : 0.0f;
}

// The unique_ptr keeps each event at one address while the map grows, so callers and steps may
// hold on to the reference.
Analytics::LevelEvent& Analytics::GetLevel(int index, const std::string& id) {
    AnalyticsCache& cache = Platform::Engine::Current().Get<AnalyticsCache>();
    auto it = cache.levelEvents.find(index);
    if (it == cache.levelEvents.end())
        it = cache.levelEvents.emplace(index, std::make_unique<LevelEvent>(index, id)).first;
    cache.bLevelEvent = it->second.get();
    return *it->second;
}

void Analytics::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(eventName);
}

void Analytics::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(eventName, eventValue);
}

Analytics::LevelEvent::LevelEvent(int levelNumber, const std::string& analyticsId)
    : index(NumberKey("Level_", levelNumber)) {
    // An empty id leaves hasId false, which holds back the second progression event.
    if (!analyticsId.empty()) {
        id = "LvlId_" + analyticsId;
        hasId = true;
    }
    // Until SetWorld is called, value events use the level key alone.
    indexAndWorld = index;
}

// Defined here, where StepEvent is a complete type, because destroying the map deletes the steps.
Analytics::LevelEvent::~LevelEvent() = default;

void Analytics::LevelEvent::SetWorld(int worldIndex) {
    world = NumberKey("World_", worldIndex);
    // Rebuilt from index, not appended to, so a second call replaces the world: level 7 in world 2
    // gives Level_0007:World_0002.
    indexAndWorld = index + ":" + world;
    hasWorld = true;
}

Analytics::StepEvent& Analytics::LevelEvent::GetStep(int stepIndex) {
    auto it = stepEvents.find(stepIndex);
    if (it == stepEvents.end())
        it = stepEvents.emplace(stepIndex, std::make_unique<StepEvent>(*this, stepIndex)).first;
    bStepEvent = it->second.get();
    return *it->second;
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(index + ":" + eventName);
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(index + ":" + eventName, eventValue);
}

void Analytics::LevelEvent::ProgressionStart() {
    Sdk().ProgressionEvent(ProgressionStatus::Start, index);
    if (hasId) Sdk().ProgressionEvent(ProgressionStatus::Start, id);
    // A repeated start moves this mark, so later time events count from the latest start.
    sessionPlaytimeStart = SessionPlaytime();
}

void Analytics::LevelEvent::ProgressionComplete() {
    Sdk().ProgressionEvent(ProgressionStatus::Complete, index);
    if (hasId) Sdk().ProgressionEvent(ProgressionStatus::Complete, id);
    ProgressionTime();
}

void Analytics::LevelEvent::ProgressionFailed() {
    Sdk().ProgressionEvent(ProgressionStatus::Fail, index);
    if (hasId) Sdk().ProgressionEvent(ProgressionStatus::Fail, id);
    ProgressionTime();
}

// Leaves the mark untouched, so calling it again measures from the same start. With no start
// before it the mark is 0 and the whole session play time is sent.
void Analytics::LevelEvent::ProgressionTime() {
    Sdk().DesignEvent("Time:" + index, SessionPlaytime() - sessionPlaytimeStart);
}

// Neither this nor Skip moves the start mark or sends a time.
void Analytics::LevelEvent::Reset() {
    Sdk().DesignEvent("Reset:" + index);
}

void Analytics::LevelEvent::Skip() {
    Sdk().DesignEvent("Skip:" + index);
}

void Analytics::LevelEvent::Money(int value, int valueInWallet) {
    Sdk().DesignEvent("ClaimableMoney:" + indexAndWorld, static_cast<float>(value));
    Sdk().DesignEvent("TotalMoney:" + indexAndWorld, static_cast<float>(valueInWallet));
}

void Analytics::LevelEvent::Score(int value) {
    Sdk().DesignEvent("Score:" + indexAndWorld, static_cast<float>(value));
}

void Analytics::LevelEvent::Progression(int value) {
    Sdk().DesignEvent("Progression:" + indexAndWorld, static_cast<float>(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, int value) {
    PlayerPerformance(name, std::to_string(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, float value) {
    // NaN and infinities would otherwise end up as words inside the event name.
    if (!std::isfinite(value)) {
        Platform::Log::Warning("Analytics: performance value {} of {} is not finite; sent as 0", name, index);
        value = 0;
    }
    PlayerPerformance(name, fmt::format("{}", value));
}

// The value is part of the name, so each distinct value makes a distinct event: Speed at 12 in
// level 7 with no world gives PlayerPerformance:Level_0007:Speed:12.
void Analytics::LevelEvent::PlayerPerformance(const std::string& name, const std::string& value) {
    Sdk().DesignEvent("PlayerPerformance:" + indexAndWorld + ":" + name + ":" + value);
}

void Analytics::LevelEvent::IncrementalUpgrade(const std::string& name, int level) {
    Sdk().DesignEvent(name + "Lvl:" + indexAndWorld + ":" + std::to_string(level));
}

void Analytics::LevelEvent::IncrementalOfflineReward(int value) {
    Sdk().DesignEvent("OfflineReward:" + indexAndWorld, static_cast<float>(value));
}

Analytics::StepEvent::StepEvent(LevelEvent& owner, int stepNumber)
    : levelEvent(&owner), index(NumberKey("Part_", stepNumber)) {}

// Step 2 of level 7 prefixes its custom events with Level_0007:Part_0002.
void Analytics::StepEvent::CustomEvent(const std::string& eventName) {
    Sdk().DesignEvent(levelEvent->index + ":" + index + ":" + eventName);
}

void Analytics::StepEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Sdk().DesignEvent(levelEvent->index + ":" + index + ":" + eventName, eventValue);
}

// The level's id key is not used for steps, so one progression event is sent, not two.
void Analytics::StepEvent::ProgressionStart() {
    Sdk().ProgressionEvent(ProgressionStatus::Start, levelEvent->index, index);
    sessionPlaytimeStart = SessionPlaytime();
}

void Analytics::StepEvent::ProgressionComplete() {
    Sdk().ProgressionEvent(ProgressionStatus::Complete, levelEvent->index, index);
    ProgressionTime();
}

void Analytics::StepEvent::ProgressionFailed() {
    Sdk().ProgressionEvent(ProgressionStatus::Fail, levelEvent->index, index);
    ProgressionTime();
}

// Measured from the step's own start, independent of the level's: a start at 40 s and a completion
// at 52.5 s send 12.5.
void Analytics::StepEvent::ProgressionTime() {
    Sdk().DesignEvent("Time:" + levelEvent->index + ":" + index, SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::StepEvent::Reset() {
    Sdk().DesignEvent("Reset:" + levelEvent->index + ":" + index);
}

void Analytics::StepEvent::Skip() {
    Sdk().DesignEvent("Skip:" + levelEvent->index + ":" + index);
}

} // namespace BrelkTools::PlimoManager
