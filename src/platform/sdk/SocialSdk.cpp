/*
 * Tracks initialisation and activation, writing a record of each attempt to a borrowed sink.
 */
#include "platform/sdk/SocialSdk.h"

#include "platform/engine/Log.h"

namespace Platform::Sdk {

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    if (!initialized) {
        // A failed attempt leaves the flag false, so a later Init tries again; after a success
        // only the callback runs.
        initialized = !failInit;
        sink->Write(AnalyticsRecord{0, serviceName, {{"kind", "initialize"}, {"ok", initialized}}});
    }
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    if (!initialized) {
        Log::Warning("Social SDK: app activation before initialisation; ignored");
        return;
    }
    ++activations;
    sink->Write(AnalyticsRecord{0, serviceName, {{"kind", "activateApp"}}});
}

} // namespace Platform::Sdk
