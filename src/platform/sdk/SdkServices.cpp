#include "platform/sdk/SdkServices.h"

#include "platform/engine/Files.h"

namespace Platform::Sdk {

namespace {
std::string AnalyticsPath(const Engine& engine) {
    const std::string& dir = engine.DataPath().empty() ? Files::DefaultDataDirectory() : engine.DataPath();
    return Files::Join(dir, SdkServices::analyticsFileName);
}
} // namespace

SdkServices::SdkServices(Engine& engine)
    : sink(std::make_unique<FileAnalyticsSink>(AnalyticsPath(engine))), gameAnalytics(*sink),
      attribution(*sink), social(*sink), clock(engine.TimeData()) {}

SdkServices& SdkServices::Current() {
    return Engine::Current().Get<SdkServices>();
}

void SdkServices::SetAnalyticsSink(std::unique_ptr<IAnalyticsSink> value) {
    if (!value) return;
    sink = std::move(value);
    gameAnalytics.SetSink(*sink);
    attribution.SetSink(*sink);
    social.SetSink(*sink);
}

RecordingAnalyticsSink& SdkServices::UseRecordingSink() {
    auto recording = std::make_unique<RecordingAnalyticsSink>();
    RecordingAnalyticsSink& ref = *recording;
    SetAnalyticsSink(std::move(recording));
    return ref;
}

} // namespace Platform::Sdk
