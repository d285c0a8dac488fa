/*
 * Forwards ad requests to the SDK's internal manager and keeps a background object in step with
 * the banner. Awake prepares the background hidden. A banner request is parked until Update finds
 * the SDK initialised, then passed on, and its callback reveals the background. Hiding the banner
 * drops a parked request and hides the background too.
 */
#include "services/SdkAdvertisementManager.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/BrelkInternal.h"
#include "services/DebugAdvertisementManager.h"

namespace Brelk::PlimoSDK::Advertisement {

GRAVIK_REGISTER(AdvertisementManager, "Brelk.PlimoSDK.Advertisement.AdvertisementManager")

namespace {
Internal::Advertisement::AdvertisementManager& Internal() {
    return Internal::BrelkInternal::Advertisement();
}
} // namespace

void AdvertisementManager::Awake() {
    Base::Awake();
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::GameObject* original = nullptr;
    // Tested first so that an absent resource leads to the warning below; a prefab that fails to
    // load as null ends there as well.
    if (std::filesystem::exists(Platform::Files::Join(engine.ContentPath(), bannerBackgroundResource)))
        original = engine.Assets().LoadPrefab(bannerBackgroundResource);
    if (!original) {
        Platform::Log::Warning("Advertisement: no BannerBackground resource; banners are shown without one");
        return;
    }
    Platform::GameObject& copy = Platform::Instantiate(*original);
    Platform::DontDestroyOnLoad(copy);
    bannerBackground = &copy;
    FitBannerBackground();
    copy.SetActive(false);
}

void AdvertisementManager::OnDestroy() {
    Base::OnDestroy();
    // The copy is kept across scene loads, so it would outlive this component if it were not
    // destroyed here.
    if (Platform::GameObject* background = bannerBackground.Get()) Platform::Destroy(*background);
}

void AdvertisementManager::FitBannerBackground() {
    Platform::GameObject* background = bannerBackground.Get();
    if (!background) return;
    auto* image = background->GetComponentInChildren<Platform::Image>(true);
    if (!image) return;
    // The banner is measured in screen pixels; the image is sized in its canvas's units.
    float scale = 1;
    if (auto* canvas = background->GetComponentInChildren<Platform::Canvas>(true))
        scale = canvas->ScaleFactor();
    // Written as a negated test so that NaN falls back to 1 along with zero and negative factors,
    // keeping the division below valid.
    if (!(scale > 0)) scale = 1;
    auto* rect = image->GetGameObject().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    const Platform::Vec2 size = rect->SizeDelta();
    // Only the height changes: a banner of 150 pixels on a canvas with scale factor 2 gives 75
    // units.
    rect->SetSizeDelta(
        {size.x, static_cast<float>(Internal::BrelkInternal::Constants().BannerPixels()) / scale});
}

void AdvertisementManager::SetBannerDisplayed(bool value) {
    // A repeated value changes nothing, so the background is refitted and switched only on a real
    // transition.
    if (value == bannerDisplayed) return;
    bannerDisplayed = value;
    if (Platform::GameObject* background = bannerBackground.Get()) {
        // Fitted again at each reveal, before activation, so the height follows the current canvas
        // scale and not the one Awake saw.
        if (value) FitBannerBackground();
        background->SetActive(value);
    }
}

void AdvertisementManager::Initialize() {
    auto& internal = Internal();
    // An adapter that is already set is kept. Without one, missing settings or a name other than
    // "debug" leave it unset, and the internal manager is still initialised.
    if (!internal.Adapter()) {
        const auto* settings = Internal::BrelkInternal::ConfigurationObject();
        if (settings && settings->adapter == "debug") {
            Platform::Engine& engine = Platform::Engine::Current();
            internal.SetAdapter(std::make_unique<Internal::DebugAds::DebugAdvertisementManager>(
                Internal::DebugAds::DebugAdsSettings::Load(engine.ContentPath(), engine.DataPath()),
                engine.Config().seed));
        }
    }
    internal.Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
    return Internal().IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return Internal().IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
    Internal().ShowInterstitial(std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
    Internal().ShowRewardedVideo(std::move(rewardedFinished));
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
    bannerDone = std::move(onDone);
    bannerWaiting = true;
    // Tries at once, so a request made after initialisation does not wait for the next frame.
    Update();
}

void AdvertisementManager::Update() {
    if (!bannerWaiting || !Internal().IsSdkInitialized()) return;
    // The request is cleared before it is passed on, so a callback that asks for another banner
    // during the call keeps its new request.
    bannerWaiting = false;
    auto done = std::move(bannerDone);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    bannerDone = nullptr;
    // The callback may run after this component is destroyed. It holds a Ref instead of a bare
    // pointer, so the caller's callback still runs and only the display update is skipped.
    Platform::Ref<AdvertisementManager> self(this);
    Internal().ShowBanner([self, done = std::move(done)] {
        if (done) done();
        if (AdvertisementManager* manager = self.Get()) manager->SetBannerDisplayed(true);
    });
}

void AdvertisementManager::HideBanner() {
    bannerWaiting = false;
    bannerDone = nullptr;
    Internal().HideBanner(nullptr);
    SetBannerDisplayed(false);
}

void AdvertisementManager::ShowTestSuite() {
    Internal().ShowTestSuite();
}

} // namespace Brelk::PlimoSDK::Advertisement
