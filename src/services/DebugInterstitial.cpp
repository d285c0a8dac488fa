/*
 * Runs the full-screen overlay that stands in for a network's ad, together with its countdown
 * button. Initialize freezes the game, keeps the caller's callback and starts the button, whose
 * click event leads to Close. Close and OnDestroy both release the game and share one closed flag,
 * so whichever comes first answers the caller and the other finds nothing left to report.
 */
#include "services/DebugInterstitial.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"

namespace Brelk::Internal::DebugAds {

GRAVIK_REGISTER(HideButton, "Brelk.Internal.DebugAds.HideButton")
GRAVIK_REGISTER(DebugInterstitial, "Brelk.Internal.DebugAds.DebugInterstitial")

void HideButton::Awake() {
    Base::Awake();
    if (Platform::Button* b = button.Get()) b->onClick.Add(this, &HideButton::OnClick);
    if (Platform::Image* i = image.Get()) {
        i->SetType(Platform::ImageType::Filled);
        i->SetFillMethod(Platform::FillMethod::Horizontal);
    }
    Refresh();
}

// Restarts the countdown from zero. A negative timer becomes 0, which makes the button usable at
// once.
void HideButton::Setup(float timer, float autoCloseAfter) {
    hideTimer = std::max(timer, 0.0f);
    autoClose = autoCloseAfter;
    elapsed = 0;
    sinceUsable = 0;
    Refresh();
}

std::string HideButton::LabelText(float secondsLeft) {
    // Written as a negation so that NaN also reads "CLOSE". Below, 2.1 s left gives "CLOSE IN 3",
    // and the cap at a million keeps the cast within int.
    if (!(secondsLeft > 0)) return "CLOSE";
    return fmt::format("CLOSE IN {}", static_cast<int>(std::ceil(std::min(secondsLeft, 1e6f))));
}

void HideButton::Update() {
    const float delta = Platform::Time::UnscaledDeltaTime();
    if (elapsed < hideTimer) {
        // Clamped so that elapsed lands exactly on hideTimer, giving a full image and zero seconds
        // left. Auto-close time starts to count on the next frame, since this branch excludes the
        // other.
        elapsed = std::min(elapsed + delta, hideTimer);
    } else if (autoClose >= 0) {
        sinceUsable += delta;
        if (sinceUsable >= autoClose) {
            // Disarmed before the click so that later frames do not click again. The click comes
            // last because its listener may tear the overlay down.
            autoClose = -1;
            Refresh();
            OnClick();
            return;
        }
    }
    Refresh();
}

void HideButton::Refresh() {
    if (Platform::Button* b = button.Get()) b->SetInteractable(Usable());
    // A zero timer shows a full image instead of dividing by zero.
    if (Platform::Image* i = image.Get()) i->SetFillAmount(hideTimer > 0 ? elapsed / hideTimer : 1.0f);
    if (Platform::Text* t = label.Get()) t->SetText(LabelText(hideTimer - elapsed));
}

void HideButton::OnClick() {
    // Guards direct calls too, which do not pass through the button's interactable state.
    if (!Usable()) return;
    OnHideButtonClicked.Invoke();
}

void DebugInterstitial::Initialize(float hideTimer, bool rewardedVideo, float autoClose,
                                   std::function<void(bool)> onClosed) {
    callback = std::move(onClosed);
    closed = false;
    if (auto* canvas = GetGameObject().GetComponent<Platform::Canvas>())
        canvas->SetSortingOrder(sortingOrder);
    HoldGameTime();
    if (Platform::Text* t = text.Get())
        t->SetText(
            rewardedVideo
                ? fmt::format(
                      "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : {}s",
                      hideTimer)
                : fmt::format(
                      "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : {}s",
                      hideTimer));
    if (HideButton* button = hideButton.Get()) {
        button->Setup(hideTimer, autoClose);
        // Removing first leaves a single subscription when Initialize runs more than once.
        button->OnHideButtonClicked.Remove(this, &DebugInterstitial::CloseInterstitial);
        button->OnHideButtonClicked.Add(this, &DebugInterstitial::CloseInterstitial);
    }
}

const std::string& DebugInterstitial::Message() const {
    static const std::string none;
    const Platform::Text* t = text.Get();
    return t ? t->GetText() : none;
}

void DebugInterstitial::HoldGameTime() {
    // A phone pauses the app under a network's full-screen ad: nothing of the game moves on, and
    // every touch is the ad's.
    if (holdingTime) return;
    // The flag keeps a repeated hold from saving the frozen scale 0 as the one to go back to.
    holdingTime = true;
    timeScaleBefore = Platform::Time::TimeScale();
    Platform::Time::SetTimeScale(0);
    Platform::Engine::Current().Get<Platform::InputSystem>().HoldForOverlay();
}

void DebugInterstitial::ReleaseGameTime() {
    if (!holdingTime) return;
    holdingTime = false;
    Platform::Engine::Current().Get<Platform::InputSystem>().ReleaseFromOverlay();
    // Unless something else changed it meanwhile.
    if (Platform::Time::TimeScale() == 0) Platform::Time::SetTimeScale(timeScaleBefore);
}

void DebugInterstitial::Close(bool result) {
    if (closed) return;
    // The game is released before the callback runs, so the caller gets its clock and input back
    // first.
    ReleaseGameTime();
    // Set before Destroy and the callback, so OnDestroy cannot add a second answer of false.
    closed = true;
    auto done = std::move(callback);
    callback = nullptr;
    Platform::Destroy(GetGameObject());
    if (done) done(result);
}

void DebugInterstitial::OnDestroy() {
    Base::OnDestroy();
    ReleaseGameTime();
    // Destroyed with its scene or by hand: the caller still gets its one answer.
    if (closed) return;
    closed = true;
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done(false);
}

} // namespace Brelk::Internal::DebugAds
