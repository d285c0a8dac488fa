#pragma once

#include "services/IAnalyticsManager.h"

namespace Brelk::Internal::Analytics {

/// The game-analytics vendor of the fan-out. Until Initialize() its level and custom operations
/// send nothing. Keeps the launch counters in the preferences: "FirstLaunch" (1 until the
/// first-launch event went out) and "SessionCount".
/// - Each ad operation sends one ad event (Show, its type, network "default", placement
///   "default"); the arguments are not forwarded.
/// - ApplicationInstalled sends "FirstAppLaunch" while "FirstLaunch" is 1, then stores 0.
/// - ApplicationSession sends "AppLaunch" with the new session count as its value.
/// - SendAttResult sends nothing.
class GameEventsManager final : public IAnalyticsManager {
public:
    static constexpr const char* firstLaunchKey = "FirstLaunch";
    static constexpr const char* sessionCountKey = "SessionCount";

    bool IsInitialized() const override { return initialized; }
    /// Initialises the game-analytics service once.
    void Initialize() override;
    GRAVIK_ANALYTICS_EVENTS(, override)

private:
    bool initialized = false;
};

} // namespace Brelk::Internal::Analytics
