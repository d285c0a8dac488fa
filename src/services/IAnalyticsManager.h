#pragma once

#include <string>

namespace Brelk::Internal::Analytics {

/// One analytics vendor behind the SDK's fan-out. The fan-out calls every listed manager, in
/// list order, with the same arguments. Levels are the game's level keys ("Level_0007").
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void InterstitialShowed(const std::string& revenue, const std::string& adUnit,
                                    const std::string& countryCode, const std::string& networkName) = 0;
    virtual void RewardVideoValidated(const std::string& revenue, const std::string& adUnit,
                                      const std::string& countryCode, const std::string& networkName) = 0;
    virtual void BannerLoaded(const std::string& revenue, const std::string& adUnit,
                              const std::string& countryCode, const std::string& networkName) = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    virtual void SendAttResult(int status) = 0;
    virtual void LevelStarted(const std::string& level) = 0;
    virtual void LevelPassed(const std::string& level, int score) = 0;
    virtual void LevelFailed(const std::string& level, int score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
};

} // namespace Brelk::Internal::Analytics
