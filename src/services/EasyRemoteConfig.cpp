/*
 * Copies remote values into the program's settings, then releases the code that waits for them.
 * The registered settings and handlers are first copied into the object's own lists, and each
 * update from the source walks those lists in a fixed order: settings, handlers, waiting
 * callbacks. A handler can therefore rely on the new settings, and a waiting callback on the
 * handlers having run.
 */
#include "services/EasyRemoteConfig.h"

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/sdk/SdkServices.h"

namespace BrelkTools::EasyRemoteConfigs {

GRAVIK_REGISTER(EasyRemoteConfig)

namespace {
Platform::Sdk::RemoteConfigSource& Source() {
    return Platform::Sdk::SdkServices::Current().RemoteConfig();
}
} // namespace

void EasyRemoteConfig::Start() {
    if (initializeAtStart) Initialize();
}

void EasyRemoteConfig::OnDestroy() {
    Base::OnDestroy();
    // TryGet allows for services that are already gone at shutdown. While they live the
    // subscription has to go, or the source would call a destroyed object.
    if (auto* services = Platform::Engine::Current().TryGet<Platform::Sdk::SdkServices>())
        services->RemoteConfig().OnUpdated.Remove(this, &EasyRemoteConfig::OnRemoteConfigsUpdated);
}

void EasyRemoteConfig::Initialize() {
    // The lists must be filled before the readiness check, because a ready source is applied at
    // once and empty lists would receive nothing.
    RegisterRemoteConfigsAttributes();
    Platform::Sdk::RemoteConfigSource& source = Source();
    if (source.IsReady()) OnRemoteConfigsUpdated();
    // Initialising again must not add a second subscription (each update would apply twice).
    source.OnUpdated.Remove(this, &EasyRemoteConfig::OnRemoteConfigsUpdated);
    source.OnUpdated.Add(this, &EasyRemoteConfig::OnRemoteConfigsUpdated);
}

void EasyRemoteConfig::RegisterRemoteConfigsAttributes() {
    remoteConfigs.clear();
    onRemoteConfigsUpdateds.clear();
    for (const auto& setting : RemoteConfigRegistry::Settings())
        remoteConfigs.emplace_back(setting.key, setting.description, setting.field);
    for (const auto& handler : RemoteConfigRegistry::UpdateHandlers())
        onRemoteConfigsUpdateds.push_back(handler.handler);
}

void EasyRemoteConfig::WhenRemoteConfigFetched(std::function<void()> callback) {
    if (!callback) return;
    if (isRemoteConfigFetched)
        callback();
    else
        whenRemoteConfigFetched.push_back(std::move(callback));
}

void EasyRemoteConfig::OnRemoteConfigsUpdated() {
    Platform::Sdk::RemoteConfigSource& source = Source();
    auto& analytics = Platform::Sdk::SdkServices::Current().GameAnalytics();
    for (RemoteConfig& config : remoteConfigs) {
        const auto text = source.GetValueAsString(config.Key());
        if (!text) {
            Platform::Log::Debug("Remote config: no value for {}; the setting keeps its value", config.Key());
            continue;
        }
        config.SetValue(*text);
        analytics.DesignEvent("EasyRemoteConfig:" + config.Key() + ":" + *text);
    }
    // On the first fetch the flag is still false here, so a handler that calls
    // WhenRemoteConfigFetched is queued and its callback runs at the end of this same pass.
    for (const auto& handler : onRemoteConfigsUpdateds)
        if (handler) handler();
    isRemoteConfigFetched = true;
    // A waiting callback may ask to wait again; those run on the next fetch or at once.
    auto waiting = std::move(whenRemoteConfigFetched);
    whenRemoteConfigFetched.clear();
    for (auto& callback : waiting) callback();
}

} // namespace BrelkTools::EasyRemoteConfigs
