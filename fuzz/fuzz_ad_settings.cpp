// The ad stand-in's settings (debug-ads.json in the data folder): whatever the file holds, the
// settings stay within their documented ranges and the stand-in network loads and shows ads.
#include <cmath>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "services/DebugAdvertisementManager.h"
#include "services/DebugInterstitial.h"

namespace {
void InRange(float value, float min, float max, const char* name) {
    // Both bounds are inclusive: a latency of 3600 passes and 3600.5 aborts the run. NaN and the
    // infinities fail at isfinite.
    if (!(std::isfinite(value) && value >= min && value <= max))
        Fuzz::Fail(std::string(name) + " is outside its range: " + std::to_string(value));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Brelk::Internal::DebugAds::DebugAdsSettings;
    Platform::Engine& engine = Fuzz::FreshEngine();
    {
        // The block closes the stream, which flushes the bytes to disk before Load reads the file.
        // Truncating drops the tail of a longer earlier input, as the data folder is shared by all
        // inputs.
        std::ofstream out(Fuzz::DataFolder() + "/" + DebugAdsSettings::overrideFileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const DebugAdsSettings settings = DebugAdsSettings::Load(engine.ContentPath(), Fuzz::DataFolder());
    InRange(settings.fillRate, 0, 1, "fillRate");
    InRange(settings.latency, 0, 3600, "latency");
    InRange(settings.failureRate, 0, 1, "failureRate");
    InRange(settings.interstitialTimer, 0, 3600, "interstitialTimer");
    InRange(settings.rewardedTimer, 0, 3600, "rewardedTimer");
    InRange(settings.autoClose, -1, 3600, "autoClose");
    // The second argument is constant, so a saved input repeats with the same one. The manager is
    // a local, destroyed on return while the engine is still held by the fuzz support.
    Brelk::Internal::DebugAds::DebugAdvertisementManager network(settings, 7);
    network.Initialize();
    network.IsInterstitialAvailable();
    network.ShowInterstitial(nullptr);
    engine.RunFrames(3);
    // Showing may give null, and then there is no ad to fail.
    if (auto* open = network.Showing()) open->MarkInterstitialAsFail();
    engine.RunFrames(1);
    return 0;
}
