/*
 * Brings the SDK up through a start-up hook: SetupSDK creates two persistent objects, and
 * BrelkSDK's Awake adds the managers, publishes them in static references and starts them.
 */
#include "services/BrelkSDK.h"

#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "services/AttributionManager.h"
#include "services/CrossPromoManager.h"
#include "services/SdkAdvertisementManager.h"
#include "services/SdkAnalyticsManager.h"

namespace Brelk::PlimoSDK {

GRAVIK_REGISTER(BrelkSDK, "Brelk.PlimoSDK.BrelkSDK")

namespace {
// The comma expression registers the hook during static initialisation; the bool only gives it a
// variable to initialise.
const bool setupHook = (Platform::StartupHooks::Add(0, "Brelk.PlimoSDK.SDKSetup",
                                                    [](Platform::Engine&) { SDKSetup::SetupSDK(); }),
                        true);
} // namespace

void BrelkSDK::Awake() {
    Base::Awake();
    Platform::GameObject& object = GetGameObject();
    auto& promo = object.AddComponent<CrossPromo::CrossPromoManager>();
    auto& adManager = object.AddComponent<Advertisement::AdvertisementManager>();
    auto& analyticsManager = object.AddComponent<Analytics::AnalyticsManager>();
    instance = this;
    advertisement = &adManager;
    crossPromo = &promo;
    analytics = &analyticsManager;
    // Runs last so that the static references are already set when the managers start.
    Initialize();
}

void BrelkSDK::Initialize() {
    // An absent manager is skipped, and the other one still starts.
    if (Advertisement::AdvertisementManager* manager = advertisement.Get()) manager->Initialize();
    if (Analytics::AnalyticsManager* manager = analytics.Get()) manager->Initialize();
}

bool SDKSetup::SetupSDK() {
    Platform::Engine& engine = Platform::Engine::Current();
    // The object's name is the guard: a second call finds it and creates nothing.
    if (engine.Find(mainObjectName)) return false;
    Platform::GameObject& attribution =
        Platform::GameObject::Create(Internal::Analytics::AttributionManager::objectName);
    Platform::DontDestroyOnLoad(attribution);
    // Added before BrelkSDK exists, so the attribution component is in place when Awake starts
    // analytics.
    attribution.AddComponent<Internal::Analytics::AttributionManager>();
    Platform::GameObject& sdk = Platform::GameObject::Create(mainObjectName);
    Platform::DontDestroyOnLoad(sdk);
    sdk.AddComponent<BrelkSDK>();
    return true;
}

} // namespace Brelk::PlimoSDK
