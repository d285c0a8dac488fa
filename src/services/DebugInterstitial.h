#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Brelk::Internal::DebugAds {

/// The stand-in overlay's close button: usable once `hideTimer` seconds of frame time have passed
/// (its image fills meanwhile); a click raises OnHideButtonClicked. With `autoClose` at 0 or more
/// it clicks itself that many seconds after it became usable.
class HideButton final : public Platform::Behaviour {
    GRAVIK_OBJECT(HideButton, Platform::Behaviour)

public:
    void Setup(float timer, float autoCloseAfter);
    void Awake() override;
    void Update() override;
    void OnClick();

    float Elapsed() const { return elapsed; }
    bool Usable() const { return elapsed >= hideTimer; }

    Platform::Event<> OnHideButtonClicked;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("button", button);
        v("image", image);
    }

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> image;

private:
    void Refresh();
    float hideTimer = 3;
    float elapsed = 0;
    float autoClose = -1;
    float sinceUsable = 0;
};

/// The stand-in network's full-screen ad, the object template "Debug/DebugInterstitial": a
/// canvas at sorting order 10 with a message and the close button. The caller's callback runs
/// exactly once: true when the button closes it, false with MarkInterstitialAsFail or when the
/// overlay is destroyed by anything else.
class DebugInterstitial final : public Platform::Behaviour {
    GRAVIK_OBJECT(DebugInterstitial, Platform::Behaviour)

public:
    static constexpr int sortingOrder = 10;

    void Initialize(float hideTimer, bool rewardedVideo, float autoClose, std::function<void(bool)> onClosed);
    void CloseInterstitial() { Close(true); }
    void MarkInterstitialAsFail() { Close(false); }
    void OnDestroy() override;

    HideButton* GetHideButton() const { return hideButton.Get(); }
    const std::string& Message() const;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("text", text);
        v("hideButton", hideButton);
    }

    Platform::Ref<Platform::Text> text;
    Platform::Ref<HideButton> hideButton;

private:
    void Close(bool result);
    std::function<void(bool)> callback;
    bool closed = false;
};

} // namespace Brelk::Internal::DebugAds
