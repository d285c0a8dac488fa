#pragma once

#include "services/IAnalyticsManager.h"

namespace Brelk::Internal::Analytics {

/// The game-analytics vendor of the fan-out. Until Initialize() its level and custom operations
/// send nothing. Keeps the launch counters in the preferences: "FirstLaunch" (1 until the
/// first-launch event went out) and "SessionCount".
class GameEventsManager final : public IAnalyticsManager {
public:
    static constexpr const char* firstLaunchKey = "FirstLaunch";
    static constexpr const char* sessionCountKey = "SessionCount";

    bool IsInitialized() const override { return initialized; }
    /// Initialises the game-analytics service once.
    void Initialize() override;
    /// Each sends one ad event (Show, its type, network "default", placement "default"); the
    /// arguments are not forwarded.
    void InterstitialShowed(const std::string& revenue, const std::string& adUnit,
                            const std::string& countryCode, const std::string& networkName) override;
    void RewardVideoValidated(const std::string& revenue, const std::string& adUnit,
                              const std::string& countryCode, const std::string& networkName) override;
    void BannerLoaded(const std::string& revenue, const std::string& adUnit, const std::string& countryCode,
                      const std::string& networkName) override;
    /// "FirstAppLaunch" while "FirstLaunch" is 1, then stores 0.
    void ApplicationInstalled() override;
    /// "AppLaunch" with the new session count as its value.
    void ApplicationSession() override;
    void SendAttResult(int) override {}
    void LevelStarted(const std::string& level) override;
    void LevelPassed(const std::string& level, int score) override;
    void LevelFailed(const std::string& level, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

private:
    bool initialized = false;
};

} // namespace Brelk::Internal::Analytics
