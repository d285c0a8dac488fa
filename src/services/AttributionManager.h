#pragma once

#include "platform/engine/Component.h"
#include "services/IAnalyticsManager.h"

namespace Brelk::Internal::Analytics {

/// The attribution vendor of the fan-out, a component on the persistent object the SDK start-up
/// creates for it (objectName). Ads become "af_ads_watched" / "af_ads_banner_watched" events,
/// the install "af_app_install2", a session "af_app_session", a tracking-consent result
/// "af_optin_att2"; level and custom events are not used by this vendor (one debug line each).
class AttributionManager final : public Platform::Behaviour, public IAnalyticsManager {
    GRAVIK_OBJECT(AttributionManager, Platform::Behaviour)

public:
    static constexpr const char* objectName = "AttributionManager";

    bool IsInitialized() const override { return initialized; }
    /// Starts the attribution service with the developer key of the SDK settings (empty when
    /// the settings resource is missing).
    void Initialize() override;
    GRAVIK_ANALYTICS_EVENTS(, override)

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    void AdWatched(const char* eventName, const char* placement, const std::string& revenue,
                   const std::string& adUnit, const std::string& countryCode, const std::string& networkName);
    bool initialized = false;
};

/// A second attribution vendor that receives nothing: every operation logs one debug line that
/// the event is not used. The fan-out never lists it.
class SilentAttributionManager final : public Platform::Behaviour, public IAnalyticsManager {
    GRAVIK_OBJECT(SilentAttributionManager, Platform::Behaviour)

public:
    bool IsInitialized() const override { return false; }
    void Initialize() override {}
    GRAVIK_ANALYTICS_EVENTS(, override)

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Brelk::Internal::Analytics
