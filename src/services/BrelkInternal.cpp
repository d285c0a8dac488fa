/*
 * Loads the SDK settings and constants from resources and converts the banner height to screen
 * pixels. Constants begin as defaults, and a loaded resource replaces them through a private copy
 * whose out-of-range values are corrected with a warning. Settings have no such fallback and stay
 * null when the resource is absent or of another type.
 */
#include "services/BrelkInternal.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"

namespace Brelk::Internal {

GRAVIK_REGISTER(BrelkSettings)
GRAVIK_REGISTER(ConfigurationConstants)

BrelkInternal::BrelkInternal(Platform::Engine&) : constants(std::make_unique<ConfigurationConstants>()) {
    settings = dynamic_cast<BrelkSettings*>(
        Platform::Resources::TryLoadObject("BrelkSettings", &BrelkSettings::StaticType()));
    if (const auto* loaded = dynamic_cast<const ConfigurationConstants*>(
            Platform::Resources::TryLoadObject("BrelkConstants", &ConfigurationConstants::StaticType()))) {
        // Corrections below go to the clone, leaving the loaded resource unchanged. If cloning
        // fails, the defaults stay in place.
        if (auto copy = Platform::CloneObject(*loaded)) constants = std::move(copy);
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
        // Checked after BannerHeight, so the pixel height named in the warning and used as
        // fallback is already corrected. Zero passes, since it selects the pixel height.
        if (!std::isfinite(constants->BannerHeightDp) || constants->BannerHeightDp < 0 ||
            constants->BannerHeightDp > 1000) {
            Platform::Log::Warning(
                "BrelkConstants: BannerHeightDp {} is not a height from 0 to 1000; {} px used",
                constants->BannerHeightDp, constants->BannerHeight);
            constants->BannerHeightDp = 0;
        }
    }
}

// With 50 dp, 400 dpi gives 125 pixels and 168 dpi gives 52.5, rounded to 52. The negated
// comparisons also reject NaN, which a plain "<= 0" test would let through.
int ConfigurationConstants::BannerPixels(float dpi) const {
    if (!(BannerHeightDp > 0) || !std::isfinite(BannerHeightDp)) return BannerHeight;
    // An unknown density counts as the baseline one (1 dp = 1 px).
    if (!(dpi > 0) || !std::isfinite(dpi)) dpi = 160;
    // Halves go to the even pixel, as everywhere else.
    return static_cast<int>(std::nearbyint(static_cast<double>(BannerHeightDp) * dpi / 160.0));
}

int ConfigurationConstants::BannerPixels() const {
    return BannerPixels(Platform::Screen::Dpi());
}

BrelkInternal& BrelkInternal::Get() {
    return Platform::Engine::Current().Get<BrelkInternal>();
}

} // namespace Brelk::Internal
