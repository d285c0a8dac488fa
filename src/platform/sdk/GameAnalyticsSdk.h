#pragma once

#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/RemoteConfigSource.h"

namespace Platform {
struct TimeState;
}

namespace Platform::Sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show };
enum class AdType { Interstitial, RewardedVideo, Banner };

const char* ToString(ProgressionStatus status);
const char* ToString(AdAction action);
const char* ToString(AdType type);

/// Stand-in for the game-analytics service: design, progression and ad events and the
/// initialisation, each delivered to the sink as one record of service "gameanalytics":
///   design:      {"kind":"design","event":NAME}                    or with "value":V
///   progression: {"kind":"progression","status":"Start","progression":[P1]}  (or [P1,P2]),
///                with "score":S for the score form
///   ad:          {"kind":"ad","action":"Show","adType":"Banner","network":N,"placement":P}
///   initialise:  {"kind":"initialize"}
/// Like the real service it accepts events before its initialisation. A non-finite value is sent
/// as 0 with one warning line naming the event. Main thread only.
class GameAnalyticsSdk {
public:
    static constexpr const char* serviceName = "gameanalytics";

    explicit GameAnalyticsSdk(IAnalyticsSink& sink) : sink(&sink) {}

    /// The first call records the initialisation and starts the remote configuration's fetch
    /// (when one is attached); later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized; }

    void DesignEvent(std::string_view eventName);
    void DesignEvent(std::string_view eventName, float eventValue);
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01);
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                          std::string_view progression02);
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01, int score);
    void AdEvent(AdAction action, AdType adType, std::string_view adNetwork, std::string_view adPlacement);

    /// Points the service at another sink (the services' home does this when a test swaps it).
    void SetSink(IAnalyticsSink& value) { sink = &value; }
    /// Attaches the remote configuration this service fetches; `time` gives the fetch's clock.
    void SetRemoteConfig(RemoteConfigSource& source, const TimeState& time) {
        remoteConfig = &source;
        remoteTime = &time;
    }

private:
    void Send(nlohmann::ordered_json data);
    IAnalyticsSink* sink;
    RemoteConfigSource* remoteConfig = nullptr;
    const TimeState* remoteTime = nullptr;
    bool initialized = false;
};

} // namespace Platform::Sdk
