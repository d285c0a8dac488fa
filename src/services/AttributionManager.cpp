/*
 * Turns ad, install, session and consent notifications into attribution events with string
 * parameters, each sent as soon as it arrives. The three ad methods differ only in event name and
 * placement and share AdWatched, which decides what data goes along. Level and custom events end
 * in NotUsed and never reach the service. SilentAttributionManager answers the same interface
 * without contacting the service at all.
 */
#include "services/AttributionManager.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/sdk/SdkServices.h"
#include "services/BrelkInternal.h"

namespace Brelk::Internal::Analytics {

GRAVIK_REGISTER(AttributionManager)
GRAVIK_REGISTER(SilentAttributionManager)

namespace {
// Fetched on each call rather than stored, so the services current at that moment are used.
Platform::Sdk::AttributionSdk& Sdk() {
    return Platform::Sdk::SdkServices::Current().Attribution();
}
// Takes only fixed names, so the arguments of the dropped event stay out of the log.
void NotUsed(const char* vendor, const char* operation) {
    Platform::Log::Debug("{}: {} is not used by this service", vendor, operation);
}
} // namespace

void AttributionManager::Initialize() {
    const BrelkSettings* settings = BrelkInternal::ConfigurationObject();
    // The settings pointer can be null, so it is tested before the key is read. Initialize comes
    // before Start so that the service has its key when it begins.
    Sdk().Initialize(settings ? settings->attributionDevKey : std::string(), "");
    Sdk().Start();
    // Records that both calls were made, not that the service reported success.
    initialized = true;
}

// Revenue decides the shape of the event: when it is empty, the ad unit, country and network are
// dropped too, even if given, and only the placement is sent. With revenue "0.01" all five values
// go out, and an empty country code is then sent as it is. The placement must not be null, since
// it becomes a std::string.
void AttributionManager::AdWatched(const char* eventName, const char* placement, const std::string& revenue,
                                   const std::string& adUnit, const std::string& countryCode,
                                   const std::string& networkName) {
    std::map<std::string, std::string> values{{"af_placement", placement}};
    if (!revenue.empty()) {
        values["af_revenue"] = revenue;
        values["af_ad_unit_identifier"] = adUnit;
        values["af_country_code"] = countryCode;
        values["af_network_name"] = networkName;
    }
    Sdk().SendEvent(eventName, values);
}

// Shares its event name with rewarded videos, so af_placement is what tells the two apart.
void AttributionManager::InterstitialShowed(const std::string& revenue, const std::string& adUnit,
                                            const std::string& countryCode, const std::string& networkName) {
    AdWatched("af_ads_watched", "INTERSTITIAL", revenue, adUnit, countryCode, networkName);
}

void AttributionManager::RewardVideoValidated(const std::string& revenue, const std::string& adUnit,
                                              const std::string& countryCode,
                                              const std::string& networkName) {
    AdWatched("af_ads_watched", "REWARD_VIDEO", revenue, adUnit, countryCode, networkName);
}

// Banners have an event name of their own, which keeps them apart from the af_ads_watched events.
void AttributionManager::BannerLoaded(const std::string& revenue, const std::string& adUnit,
                                      const std::string& countryCode, const std::string& networkName) {
    AdWatched("af_ads_banner_watched", "BANNER", revenue, adUnit, countryCode, networkName);
}

// Earlier calls are not remembered, so each call sends another install event; limiting it to one
// per install is up to the caller.
void AttributionManager::ApplicationInstalled() {
    Sdk().SendEvent("af_app_install2", {{"af_install", ""}});
}

void AttributionManager::ApplicationSession() {
    Sdk().SendEvent("af_app_session", {{"af_session", ""}});
}

// The status goes out as decimal text with no range check or mapping: 3 is sent as "3".
void AttributionManager::SendAttResult(int status) {
    Platform::Log::Message("Attribution: sending the tracking consent result {}", status);
    Sdk().SendEvent("af_optin_att2", {{"af_value", std::to_string(status)}});
}

void AttributionManager::LevelStarted(const std::string&) {
    NotUsed("Attribution", "LevelStarted");
}
void AttributionManager::LevelPassed(const std::string&, int) {
    NotUsed("Attribution", "LevelPassed");
}
void AttributionManager::LevelFailed(const std::string&, int) {
    NotUsed("Attribution", "LevelFailed");
}
void AttributionManager::CustomEvent(const std::string&) {
    NotUsed("Attribution", "CustomEvent");
}
// Logs the same text as the overload without a value, so the log cannot tell the two apart.
void AttributionManager::CustomEvent(const std::string&, float) {
    NotUsed("Attribution", "CustomEvent");
}

// The vendor name in these lines separates them from AttributionManager's. IsInitialized stays
// false and Initialize is empty, so this class has no start-up order to respect.
void SilentAttributionManager::InterstitialShowed(const std::string&, const std::string&, const std::string&,
                                                  const std::string&) {
    NotUsed("Silent attribution", "InterstitialShowed");
}
void SilentAttributionManager::RewardVideoValidated(const std::string&, const std::string&,
                                                    const std::string&, const std::string&) {}
void SilentAttributionManager::BannerLoaded(const std::string&, const std::string&, const std::string&,
                                            const std::string&) {
    NotUsed("Silent attribution", "BannerLoaded");
}
void SilentAttributionManager::ApplicationInstalled() {
    NotUsed("Silent attribution", "ApplicationInstalled");
}
void SilentAttributionManager::ApplicationSession() {
    NotUsed("Silent attribution", "ApplicationSession");
}
// The consent status is dropped without being written to the log.
void SilentAttributionManager::SendAttResult(int) {
    NotUsed("Silent attribution", "SendAttResult");
}
void SilentAttributionManager::LevelStarted(const std::string&) {
    NotUsed("Silent attribution", "LevelStarted");
}
void SilentAttributionManager::LevelPassed(const std::string&, int) {
    NotUsed("Silent attribution", "LevelPassed");
}
void SilentAttributionManager::LevelFailed(const std::string&, int) {
    NotUsed("Silent attribution", "LevelFailed");
}
void SilentAttributionManager::CustomEvent(const std::string&) {
    NotUsed("Silent attribution", "CustomEvent");
}
void SilentAttributionManager::CustomEvent(const std::string&, float) {
    NotUsed("Silent attribution", "CustomEvent");
}

} // namespace Brelk::Internal::Analytics
