#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "services/AttributionManager.h"
#include "services/GameEventsManager.h"

namespace Brelk::Internal::Analytics {

/// The SDK's analytics fan-out (one per engine, owned by BrelkInternal): every operation calls
/// the same operation on each listed vendor manager, in list order. The list starts with the
/// game-analytics manager; Initialize() appends the attribution manager found on its persistent
/// object. A listed component that has been destroyed is skipped.
class AnalyticsManager final : public IAnalyticsManager {
public:
    static constexpr const char* appInstallEventKey = "AppInstalledEventFired";

    AnalyticsManager();

    static const char* AppInstallEventKey() { return appInstallEventKey; }

    /// True once Initialize() ran.
    bool IsInitialized() const override { return initialized; }
    /// The start-up: find and list the attribution manager (one warning when its object is
    /// missing), initialise every manager, send the install events once per installation
    /// ("AppInstalledEventFired"), the session events, then activate the social app. A second
    /// call does nothing.
    void Initialize() override;
    GRAVIK_ANALYTICS_EVENTS(, override)

    /// How many managers are listed (dead components included).
    std::size_t ManagerCount() const { return managers.size(); }

private:
    struct Entry {
        IAnalyticsManager* plain = nullptr;
        Platform::Ref<AttributionManager> attribution;
        IAnalyticsManager* Get() const { return plain ? plain : attribution.Get(); }
    };
    template <class F> void ForEach(F&& f) {
        for (const Entry& entry : managers)
            if (IAnalyticsManager* manager = entry.Get()) f(*manager);
    }
    void ActivateSocialApp();

    GameEventsManager gameEvents;
    std::vector<Entry> managers;
    bool initialized = false;
};

} // namespace Brelk::Internal::Analytics
