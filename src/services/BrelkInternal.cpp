/*
 * Loads the SDK's two configuration assets once, when the engine's root object is built, and
 * corrects negative constants before they can be read. Default constants are made first, so
 * Constants() has an object to return whether or not the resource loads.
 */
#include "services/BrelkInternal.h"

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Brelk::Internal {

GRAVIK_REGISTER(BrelkSettings)
GRAVIK_REGISTER(ConfigurationConstants)

BrelkInternal::BrelkInternal(Platform::Engine&) : constants(std::make_unique<ConfigurationConstants>()) {
    settings = dynamic_cast<BrelkSettings*>(
        Platform::Resources::TryLoadObject("BrelkSettings", &BrelkSettings::StaticType()));
    if (const auto* loaded = dynamic_cast<const ConfigurationConstants*>(
            Platform::Resources::TryLoadObject("BrelkConstants", &ConfigurationConstants::StaticType()))) {
        // Works on a clone so that the corrections below do not alter the loaded asset; if cloning
        // fails, the defaults stay.
        if (auto copy = Platform::CloneObject(*loaded)) constants = std::move(copy);
        // Only negative values are replaced: -5 becomes 30, while 0 is kept.
        if (constants->InterstitialDelay < 0) {
            Platform::Log::Warning("BrelkConstants: InterstitialDelay {} is negative; 30 used",
                                   constants->InterstitialDelay);
            constants->InterstitialDelay = 30;
        }
        if (constants->BannerHeight < 0) {
            Platform::Log::Warning("BrelkConstants: BannerHeight {} is negative; 200 used",
                                   constants->BannerHeight);
            constants->BannerHeight = 200;
        }
    }
}

BrelkInternal& BrelkInternal::Get() {
    return Platform::Engine::Current().Get<BrelkInternal>();
}

} // namespace Brelk::Internal
