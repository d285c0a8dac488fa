#pragma once

#include <string>

/// Declares the event operations of IAnalyticsManager, the one list of them:
/// `GRAVIK_ANALYTICS_EVENTS(virtual, = 0)` in the interface, `GRAVIK_ANALYTICS_EVENTS(, override)`
/// in each manager, which then defines every one of them.
#define GRAVIK_ANALYTICS_EVENTS(prefix, suffix)                                                              \
    prefix void InterstitialShowed(const std::string& revenue, const std::string& adUnit,                    \
                                   const std::string& countryCode, const std::string& networkName) suffix;   \
    prefix void RewardVideoValidated(const std::string& revenue, const std::string& adUnit,                  \
                                     const std::string& countryCode, const std::string& networkName) suffix; \
    prefix void BannerLoaded(const std::string& revenue, const std::string& adUnit,                          \
                             const std::string& countryCode, const std::string& networkName) suffix;         \
    prefix void ApplicationInstalled() suffix;                                                               \
    prefix void ApplicationSession() suffix;                                                                 \
    prefix void SendAttResult(int status) suffix;                                                            \
    prefix void LevelStarted(const std::string& level) suffix;                                               \
    prefix void LevelPassed(const std::string& level, int score) suffix;                                     \
    prefix void LevelFailed(const std::string& level, int score) suffix;                                     \
    prefix void CustomEvent(const std::string& eventName) suffix;                                            \
    prefix void CustomEvent(const std::string& eventName, float eventValue) suffix;

namespace Brelk::Internal::Analytics {

/// One analytics vendor behind the SDK's fan-out. The fan-out calls every listed manager, in
/// list order, with the same arguments. Levels are the game's level keys ("Level_0007").
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    GRAVIK_ANALYTICS_EVENTS(virtual, = 0)
};

} // namespace Brelk::Internal::Analytics
