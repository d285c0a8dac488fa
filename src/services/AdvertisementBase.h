#pragma once

#include <functional>

namespace Brelk::Internal {
class BrelkSettings;
}

namespace Brelk::Internal::Advertisement {

/// The ad network adapter's operations, and the base of the SDK's internal ad manager. Results
/// always come back through the callbacks, on the main thread; a callback may run before the call
/// returns.
class AdvertisementBase {
public:
    virtual ~AdvertisementBase() = default;

    int ConfigurationType() const { return configurationType; }
    const BrelkSettings* Configuration() const { return configuration; }
    void SetConfiguration(const BrelkSettings* value) { configuration = value; }
    virtual bool IsInitialized() const { return initialized; }

    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(std::function<void(bool)> onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) = 0;
    virtual void ShowBanner(std::function<void()> onShown) = 0;
    virtual void HideBanner(std::function<void()> onHidden) = 0;
    virtual void ShowTestSuite() = 0;
    virtual void RefreshUserConsent(bool consent) = 0;

protected:
    bool initialized = false;

private:
    int configurationType = 1;
    const BrelkSettings* configuration = nullptr;
};

} // namespace Brelk::Internal::Advertisement
