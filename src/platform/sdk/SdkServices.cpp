#include "platform/sdk/SdkServices.h"

#include "platform/engine/Files.h"

namespace Platform::Sdk {

namespace {
std::string DataFile(const Engine& engine, const char* name) {
    const std::string& dir = engine.DataPath().empty() ? Files::DefaultDataDirectory() : engine.DataPath();
    return Files::Join(dir, name);
}
} // namespace

SdkServices::SdkServices(Engine& engine)
    : sink(std::make_unique<FileAnalyticsSink>(DataFile(engine, analyticsFileName))),
      hapticsSink(std::make_unique<FileAnalyticsSink>(DataFile(engine, hapticsFileName))),
      gameAnalytics(*sink), attribution(*sink), social(*sink), clock(engine.TimeData()),
      remoteConfig(DataFile(engine, RemoteConfigSource::fileName)) {
    haptics.SetSink(hapticsSink.get());
    const TimeState* time = &engine.TimeData();
    gameAnalytics.SetRemoteConfig(remoteConfig, *time);
    // The hook reads `realtime` through the pointer on each run, so a pending fetch is checked
    // against the current time.
    remoteConfigTick = engine.AddHook(EngineStage::Input, HookOrder::InputTouches - 100,
                                      [this, time] { remoteConfig.Tick(time->realtime); });
}

SdkServices& SdkServices::Current() {
    return Engine::Current().Get<SdkServices>();
}

void SdkServices::SetAnalyticsSink(std::unique_ptr<IAnalyticsSink> value) {
    if (!value) return;
    // This frees the old sink, so the services must be re-pointed before any event is sent.
    sink = std::move(value);
    gameAnalytics.SetSink(*sink);
    attribution.SetSink(*sink);
    social.SetSink(*sink);
}

RecordingAnalyticsSink& SdkServices::UseRecordingSink() {
    auto recording = std::make_unique<RecordingAnalyticsSink>();
    // Taken before the move, which leaves `recording` empty.
    RecordingAnalyticsSink& ref = *recording;
    SetAnalyticsSink(std::move(recording));
    return ref;
}

RecordingAnalyticsSink& SdkServices::UseRecordingHapticsSink() {
    auto recording = std::make_unique<RecordingAnalyticsSink>();
    RecordingAnalyticsSink& ref = *recording;
    hapticsSink = std::move(recording);
    haptics.SetSink(hapticsSink.get());
    return ref;
}

} // namespace Platform::Sdk
