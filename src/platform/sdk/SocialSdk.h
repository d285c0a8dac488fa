#pragma once

#include <functional>

#include "platform/sdk/AnalyticsSink.h"

namespace Platform::Sdk {

/// Stand-in for the social platform's app SDK: it only needs to be initialised and told that the
/// app was activated. Records of service "social": {"kind":"initialize","ok":BOOL} and
/// {"kind":"activateApp"}. Initialisation completes at once; SetInitFailure(true) makes it fail
/// (IsInitialized stays false) so the failure path can be exercised.
class SocialSdk {
public:
    static constexpr const char* serviceName = "social";

    explicit SocialSdk(IAnalyticsSink& sink) : sink(&sink) {}

    bool IsInitialized() const { return initialized; }
    /// Initialises and then calls `onInitComplete` (an empty callback is allowed).
    void Init(const std::function<void()>& onInitComplete);
    /// Records the activation; ignored, with one warning, before a successful Init.
    void ActivateApp();

    void SetInitFailure(bool value) { failInit = value; }
    int Activations() const { return activations; }
    void SetSink(IAnalyticsSink& value) { sink = &value; }

private:
    IAnalyticsSink* sink;
    bool initialized = false;
    bool failInit = false;
    int activations = 0;
};

} // namespace Platform::Sdk
