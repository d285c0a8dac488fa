#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "services/CrossPromoManager.h"
#include "services/SdkAdvertisementManager.h"
#include "services/SdkAnalyticsManager.h"

namespace Brelk::PlimoSDK {

/// The SDK's public entry, on the persistent object "BrelkSDK". When it wakes it adds the
/// cross-promotion, ad and analytics managers to its object, publishes them, and initialises the SDK:
/// the ad side first, then analytics (gated by the cross-promotion consent).
class BrelkSDK final : public Platform::Behaviour {
    GRAVIK_OBJECT(BrelkSDK, Platform::Behaviour)

public:
    void Awake() override;

    static BrelkSDK* Instance() { return instance.Get(); }
    static CrossPromo::CrossPromoManager* CrossPromo() { return crossPromo.Get(); }
    static Analytics::AnalyticsManager* Analytics() { return analytics.Get(); }
    static Advertisement::AdvertisementManager* Advertisement() { return advertisement.Get(); }

    /// Starts the ad side, then the analytics side.
    void Initialize();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    static inline Platform::Ref<BrelkSDK> instance;
    static inline Platform::Ref<CrossPromo::CrossPromoManager> crossPromo;
    static inline Platform::Ref<Analytics::AnalyticsManager> analytics;
    static inline Platform::Ref<Advertisement::AdvertisementManager> advertisement;
};

/// The SDK start-up, run once before the first scene (a start-up hook): creates, kept across scene
/// loads, the attribution manager's object ("AttributionManager") and then "BrelkSDK". Nothing
/// happens when an object named "BrelkSDK" already exists.
class SDKSetup {
public:
    static constexpr const char* mainObjectName = "BrelkSDK";
    static const char* MainObjectName() { return mainObjectName; }
    /// Returns true when it created the objects.
    static bool SetupSDK();
};

} // namespace Brelk::PlimoSDK
