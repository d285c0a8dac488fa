#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsSink.h"

namespace Platform::Sdk {

/// Stand-in for the install-attribution service: named events with string maps, delivered to the
/// sink as records of service "attribution":
///   initialise: {"kind":"initialize","devKey":"set"|"missing","appId":ID}
///   start:      {"kind":"start"}
///   event:      {"kind":"event","event":NAME,"values":{KEY:VALUE,...}}  (keys sorted)
/// The developer key is a credential: it is kept in memory and never written out, only whether
/// one was given. Events sent before Start() are still recorded (the real service queues them).
class AttributionSdk {
public:
    static constexpr const char* serviceName = "attribution";

    explicit AttributionSdk(IAnalyticsSink& sink) : sink(&sink) {}

    void Initialize(std::string_view devKey, std::string_view appId);
    void Start();
    void SendEvent(std::string_view eventName, const std::map<std::string, std::string>& values);

    bool IsInitialized() const { return initialized; }
    bool IsStarted() const { return started; }
    bool HasDevKey() const { return !devKey.empty(); }
    void SetSink(IAnalyticsSink& value) { sink = &value; }

private:
    void Send(nlohmann::ordered_json data);
    IAnalyticsSink* sink;
    std::string devKey;
    bool initialized = false;
    bool started = false;
};

} // namespace Platform::Sdk
