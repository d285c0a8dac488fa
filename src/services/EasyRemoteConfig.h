#pragma once

#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Reflect.h"
#include "services/RemoteConfig.h"

namespace BrelkTools::EasyRemoteConfigs {

enum class Backends { GameAnalytics = 0 };

/// Fills the program's remote settings (RemoteConfigRegistry) from the game-analytics service's
/// remote configuration and tells interested code when the values arrived.
///
/// Initialize(): registers the settings and handlers, applies the values at once when the service
/// already has them, and subscribes to its update event (one subscription however often it is
/// called). Applying: for each setting in order, a key the source lacks leaves the setting as it
/// is (one debug line); otherwise the text is stored, parsed into the setting (text that does not
/// parse keeps the setting, with a warning) and reported as the design event
/// "EasyRemoteConfig:" + key + ":" + text. Then every update handler runs, the fetch is marked
/// done and the callbacks waiting for it run once. Main thread only.
class EasyRemoteConfig final : public Core::DesignPatterns::Singleton<EasyRemoteConfig> {
    GRAVIK_OBJECT(EasyRemoteConfig, Core::DesignPatterns::Singleton<EasyRemoteConfig>)

public:
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    /// Runs `callback` now when a fetch has completed, else once when the values arrive.
    void WhenRemoteConfigFetched(std::function<void()> callback);
    /// Rebuilds both lists from the registry.
    void RegisterRemoteConfigsAttributes();

    bool IsRemoteConfigFetched() const { return isRemoteConfigFetched; }
    const std::vector<RemoteConfig>& RemoteConfigs() const { return remoteConfigs; }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("initializeAtStart", initializeAtStart);
        v("backend", backend);
    }

    bool initializeAtStart = true;
    Backends backend = Backends::GameAnalytics;
    std::vector<RemoteConfig> remoteConfigs;
    std::vector<std::function<void()>> onRemoteConfigsUpdateds;
    std::vector<RemoteConfig> debugRemoteConfigs;
    std::vector<std::function<void()>> whenRemoteConfigFetched;
    bool isRemoteConfigFetched = false;

private:
    void OnRemoteConfigsUpdated();
};

} // namespace BrelkTools::EasyRemoteConfigs

GRAVIK_ENUM_NAMES(BrelkTools::EasyRemoteConfigs::Backends,
                  {BrelkTools::EasyRemoteConfigs::Backends::GameAnalytics, "GameAnalytics"});
