/*
 * Turns game events into JSON objects whose kind member tells them apart, and passes each to the
 * sink through Send. Enum arguments are written as text through the ToString overloads. Initialize
 * takes effect once: it records itself and starts the fetch of an attached remote configuration.
 * The event methods do not check for it, so events may come first.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Platform::Sdk {

const char* ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // Reached by a value cast from outside the enumerators; with no default case, compilers can
    // warn when a new enumerator is not handled.
    return "Undefined";
}

const char* ToString(AdAction action) {
    switch (action) {
    case AdAction::Show:
        return "Show";
    }
    return "Undefined";
}

const char* ToString(AdType type) {
    switch (type) {
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::RewardedVideo:
        return "RewardedVideo";
    case AdType::Banner:
        return "Banner";
    }
    return "Undefined";
}

void GameAnalyticsSdk::Send(nlohmann::ordered_json data) {
    sink->Write(AnalyticsRecord{0, serviceName, std::move(data)});
}

void GameAnalyticsSdk::Initialize() {
    if (initialized) return;
    initialized = true;
    Send({{"kind", "initialize"}});
    // Both pointers are needed, so SetRemoteConfig has to run before the first Initialize; a
    // source attached later is not fetched from here.
    if (remoteConfig && remoteTime) remoteConfig->Fetch(remoteTime->realtime);
}

void GameAnalyticsSdk::DesignEvent(std::string_view eventName) {
    Send({{"kind", "design"}, {"event", eventName}});
}

void GameAnalyticsSdk::DesignEvent(std::string_view eventName, float eventValue) {
    // JSON has no NaN or infinity. Replacing the value here, ahead of the sink's own check, lets
    // the warning name the event.
    if (!std::isfinite(eventValue)) {
        Log::Warning("Analytics: design event {} has a non-finite value; sent as 0", eventName);
        eventValue = 0;
    }
    // Written as the float's shortest text, so 0.1f reads 0.1 and not 0.10000000149011612.
    const double written = std::strtod(fmt::format("{}", eventValue).c_str(), nullptr);
    Send({{"kind", "design"}, {"event", eventName}, {"value", written}});
}

// The progression is an array even with one part, so one-part and two-part records have the same
// shape.
void GameAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    Send({{"kind", "progression"},
          {"status", ToString(status)},
          {"progression", nlohmann::ordered_json::array({progression01})}});
}

void GameAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02) {
    Send({{"kind", "progression"},
          {"status", ToString(status)},
          {"progression", nlohmann::ordered_json::array({progression01, progression02})}});
}

// An int third argument selects this form; the score becomes its own member and not a part of the
// progression array.
void GameAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression01, int score) {
    Send({{"kind", "progression"},
          {"status", ToString(status)},
          {"progression", nlohmann::ordered_json::array({progression01})},
          {"score", score}});
}

void GameAnalyticsSdk::AdEvent(AdAction action, AdType adType, std::string_view adNetwork,
                               std::string_view adPlacement) {
    Send({{"kind", "ad"},
          {"action", ToString(action)},
          {"adType", ToString(adType)},
          {"network", adNetwork},
          {"placement", adPlacement}});
}

} // namespace Platform::Sdk
