#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/HapticsDevice.h"

namespace Platform::Sdk {

/// The per-engine home of the outside-service stand-ins (a fresh engine is a fresh app). The
/// analytics sink is, unless a test swaps it, a FileAnalyticsSink on "analytics.jsonl" in the
/// engine's data folder (opened on the first event). Further stand-ins (attribution, social,
/// ads, remote configuration) are added here beside the ones below, sharing the sink.
class SdkServices final : public EngineSubsystem {
public:
    static constexpr const char* analyticsFileName = "analytics.jsonl";

    explicit SdkServices(Engine& engine);
    /// The current engine's services (asserts that an engine runs).
    static SdkServices& Current();

    IAnalyticsSink& AnalyticsSink() { return *sink; }
    GameAnalyticsSdk& GameAnalytics() { return gameAnalytics; }
    HapticsDevice& Haptics() { return haptics; }

    /// Replaces the analytics sink; every stand-in sends to the new one from now on.
    void SetAnalyticsSink(std::unique_ptr<IAnalyticsSink> value);
    /// Replaces the sink with a recording one and returns it (tests).
    RecordingAnalyticsSink& UseRecordingSink();

private:
    std::unique_ptr<IAnalyticsSink> sink;
    GameAnalyticsSdk gameAnalytics;
    HapticsDevice haptics;
};

} // namespace Platform::Sdk
