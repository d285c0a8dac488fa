/*
 * Turns each call into one JSON object that Send wraps as a record and hands to the current sink;
 * no call checks the flags, so events may precede Start.
 */
#include "platform/sdk/AttributionSdk.h"

namespace Platform::Sdk {

void AttributionSdk::Send(nlohmann::ordered_json data) {
    // The sink assigns the real sequence number over this 0.
    sink->Write(AnalyticsRecord{0, serviceName, std::move(data)});
}

void AttributionSdk::Initialize(std::string_view key, std::string_view appId) {
    devKey = key;
    initialized = true;
    Send({{"kind", "initialize"}, {"devKey", devKey.empty() ? "missing" : "set"}, {"appId", appId}});
}

void AttributionSdk::Start() {
    started = true;
    Send({{"kind", "start"}});
}

void AttributionSdk::SendEvent(std::string_view eventName, const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) map[key] = value;
    Send({{"kind", "event"}, {"event", eventName}, {"values", std::move(map)}});
}

} // namespace Platform::Sdk
