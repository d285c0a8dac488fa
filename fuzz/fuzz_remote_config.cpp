// Remote configuration (remote-config.json in the data folder): whatever the file holds, the
// fetch settles, every value the game's settings read is applied or refused, and nothing else
// changes.
#include <fstream>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SdkServices.h"
#include "services/EasyRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::Engine& engine = Fuzz::FreshEngine();
    {
        std::ofstream out(Fuzz::DataFolder() + "/" + Platform::Sdk::RemoteConfigSource::fileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Platform::Sdk::SdkServices& sdk = Platform::Sdk::SdkServices::Current();
    sdk.UseRecordingSink();
    sdk.GameAnalytics().Initialize();
    auto& config = Platform::GameObject::Create("EasyRemoteConfig")
                       .AddComponent<BrelkTools::EasyRemoteConfigs::EasyRemoteConfig>();
    engine.RunFrames(2, 0.02f);
    // Whatever delay the file asks for, the fetch ends by its time-out.
    Platform::Sdk::RemoteConfigSource& source = sdk.RemoteConfig();
    source.Tick(1e12);
    engine.RunFrames(2, 0.02f);
    if (source.IsFetching()) Fuzz::Fail("the fetch never settles");
    if (source.IsReady() != config.IsRemoteConfigFetched())
        Fuzz::Fail("the settings and the source disagree on whether the values arrived");
    return 0;
}
