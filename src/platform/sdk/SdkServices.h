#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/HapticsDevice.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/sdk/WallClock.h"

namespace Platform::Sdk {

/// The per-engine home of the outside-service stand-ins (a fresh engine is a fresh app). The
/// analytics sink is, unless a test swaps it, a FileAnalyticsSink on "analytics.jsonl" in the
/// engine's data folder (opened on the first event). The game-analytics, attribution and social
/// stand-ins share that sink; the haptics stand-in writes to "haptics.jsonl" beside it; the wall
/// clock is the calendar every service reads.
class SdkServices final : public EngineSubsystem {
public:
    static constexpr const char* analyticsFileName = "analytics.jsonl";
    /// Where the haptics stand-in writes its pulses.
    static constexpr const char* hapticsFileName = "haptics.jsonl";

    explicit SdkServices(Engine& engine);
    /// The current engine's services (asserts that an engine runs).
    static SdkServices& Current();

    IAnalyticsSink& AnalyticsSink() { return *sink; }
    GameAnalyticsSdk& GameAnalytics() { return gameAnalytics; }
    HapticsDevice& Haptics() { return haptics; }
    AttributionSdk& Attribution() { return attribution; }
    SocialSdk& Social() { return social; }
    WallClock& Clock() { return clock; }
    RemoteConfigSource& RemoteConfig() { return remoteConfig; }

    /// Replaces the analytics sink; every stand-in sends to the new one from now on.
    void SetAnalyticsSink(std::unique_ptr<IAnalyticsSink> value);
    /// Replaces the sink with a recording one and returns it (tests).
    RecordingAnalyticsSink& UseRecordingSink();
    /// Replaces the haptics pulses' file with a recording sink and returns it (tests).
    RecordingAnalyticsSink& UseRecordingHapticsSink();

private:
    std::unique_ptr<IAnalyticsSink> sink;
    std::unique_ptr<IAnalyticsSink> hapticsSink;
    GameAnalyticsSdk gameAnalytics;
    AttributionSdk attribution;
    SocialSdk social;
    HapticsDevice haptics;
    WallClock clock;
    RemoteConfigSource remoteConfig;
    HookHandle remoteConfigTick;
};

} // namespace Platform::Sdk
