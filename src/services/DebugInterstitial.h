#pragma once

#include <functional>
#include <limits>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Brelk::Internal::DebugAds {

/// The stand-in overlay's close button: usable once `hideTimer` seconds of unscaled frame time have
/// passed (the ad runs outside the game's clock, so a paused or slowed game does not hold it). Its
/// image fills meanwhile and its label counts the whole seconds left down ("CLOSE IN 3", "CLOSE IN
/// 2", "CLOSE IN 1", then "CLOSE"). A click (a tap through the input system, once usable) raises
/// OnHideButtonClicked. With `autoClose` at 0 or more it clicks itself that many seconds after it
/// became usable.
class HideButton final : public Platform::Behaviour {
    GRAVIK_OBJECT(HideButton, Platform::Behaviour)

public:
    void Setup(float timer, float autoCloseAfter);
    void Awake() override;
    void Update() override;
    void OnClick();

    float Elapsed() const { return elapsed; }
    bool Usable() const { return elapsed >= hideTimer; }
    /// What the label reads for `secondsLeft` of the timer: "CLOSE IN n" (n rounded up), "CLOSE".
    static std::string LabelText(float secondsLeft);

    Platform::Event<> OnHideButtonClicked;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("button", button);
        v("image", image);
        v("label", label);
    }

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> label;

private:
    void Refresh();
    float hideTimer = 3;
    float elapsed = 0;
    float autoClose = -1;
    float sinceUsable = 0;
};

/// The stand-in network's full-screen ad, the object template "Debug/DebugInterstitial": a
/// canvas with a message and the close button. A phone draws a network's ad over the whole app,
/// so its canvas sorts above every canvas the game can make (the menus' input blocker included)
/// and its full-screen image takes every pointer while it is up. And as a phone pauses the app
/// under it, the game stands still while it is up: from Initialize until it closes or is
/// destroyed the engine's time scale is 0 (then back to what it was) and the input system is held
/// for it (game input ignores the touches and the back key). The caller's callback runs
/// exactly once: true when the button closes it, false with MarkInterstitialAsFail or when the
/// overlay is destroyed by anything else.
class DebugInterstitial final : public Platform::Behaviour {
    GRAVIK_OBJECT(DebugInterstitial, Platform::Behaviour)

public:
    static constexpr int sortingOrder = std::numeric_limits<int>::max();

    /// Puts its canvas at `sortingOrder` and starts the close button's timer.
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
    void HoldGameTime();
    void ReleaseGameTime();
    std::function<void(bool)> callback;
    bool closed = false;
    bool holdingTime = false;
    float timeScaleBefore = 1;
};

} // namespace Brelk::Internal::DebugAds
