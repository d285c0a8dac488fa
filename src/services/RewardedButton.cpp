/*
 * Drives buttons that offer a rewarded video, from enabling through the click to the reward
 * result. The base class asks the Advertisement facade for availability on enable, applies the
 * answer through a virtual call, then subscribes so later changes reach the same overrides. The
 * sprite variant turns those calls into image, clickability and spin, and runs a separate
 * countdown. The yes/no offer does not touch the facade: it reveals its "no" button on a timer and
 * passes calls on to scene events. Tweens belong to the enable/disable cycle, so each OnEnable
 * must be able to start again from any leftover state.
 */
#include "services/RewardedButton.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "services/Advertisement.h"

namespace BrelkTools::PlimoManager::Advertisements::RewardedButtons {

GRAVIK_REGISTER(RewardedButtonSwitchSprite,
                "BrelkTools.PlimoManager.Advertisements.RewardedButtons.RewardedButtonSwitchSprite")
GRAVIK_REGISTER(ButtonYesNoRewarded,
                "BrelkTools.PlimoManager.Advertisements.RewardedButtons.ButtonYesNoRewarded")

namespace {
// The comma operator runs the registrations in order during static initialisation; the closing
// `true` only gives the constant its value.
const bool sceneMethods =
    (Platform::SceneMethods::Register<RewardedButtonSwitchSprite>(
         "OnClick", [](RewardedButtonSwitchSprite& b) { b.OnClick(); }),
     Platform::SceneMethods::Register<ButtonYesNoRewarded>("OnClickNo",
                                                           [](ButtonYesNoRewarded& b) { b.OnClickNo(); }),
     Platform::SceneMethods::Register<ButtonYesNoRewarded>(
         "OnClickYesBeforeRewarded", [](ButtonYesNoRewarded& b) { b.OnClickYesBeforeRewarded(); }),
     Platform::SceneMethods::Register<ButtonYesNoRewarded, bool>(
         "OnClickYesAfterRewarded", [](ButtonYesNoRewarded& b, bool r) { b.OnClickYesAfterRewarded(r); }),
     true);
} // namespace

// Applies the current state before subscribing, so the button is right even if availability never
// changes afterwards. Without a facade it shows as not available and stays unsubscribed.
void RewardedButton::OnEnable() {
    Platform::Behaviour::OnEnable();
    Advertisement* ads = Advertisement::Instance();
    if (ads && ads->IsRewardedVideoAvailable())
        OnRewardedVideoAvailable();
    else
        OnRewardedVideoNotAvailable();
    if (!ads) return;
    // The offer is reported on each enable, whether or not a video is available.
    ads->ProposeRewardedVideo(rewardedPlacement);
    ads->OnRewardedVideoAvailable.Add(this, &RewardedButton::Available);
    ads->OnRewardedVideoNotAvailable.Add(this, &RewardedButton::NotAvailable);
    subscribed = true;
}

void RewardedButton::OnDisable() {
    Platform::Behaviour::OnDisable();
    // Without a facade at enable time nothing was added, so there is nothing to remove.
    if (!subscribed) return;
    subscribed = false;
    if (Advertisement* ads = Advertisement::Instance()) {
        ads->OnRewardedVideoAvailable.Remove(this, &RewardedButton::Available);
        ads->OnRewardedVideoNotAvailable.Remove(this, &RewardedButton::NotAvailable);
    }
}

// OnClickBeforeRewarded is raised even when no video can be shown. Availability is read after its
// handlers return, so a change they cause counts for this click.
void RewardedButton::OnClick() {
    OnClickBeforeRewarded.Invoke();
    Advertisement* ads = Advertisement::Instance();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The video can end after the button is gone; the callback looks the button up again and drops
    // the result if it is not there.
    Platform::Ref<RewardedButton> self(this);
    ads->ShowRewardedVideo(rewardedPlacement, [self](bool rewarded) {
        if (RewardedButton* button = self.Get()) button->OnClickAfterRewarded.Invoke(rewarded);
    });
}

void RewardedButtonSwitchSprite::OnEnable() {
    Base::OnEnable();
    // The flag is true here only if StartProgression ran since the last disable; otherwise the
    // countdown image is hidden until a countdown starts.
    if (!showProgression)
        if (Platform::Image* progress = imageProgression.Get()) progress->GetGameObject().SetActive(false);
    if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
    Base::OnDisable();
    // Clearing the flag makes the next OnEnable hide the countdown image, unless autoProgression
    // starts a new run.
    showProgression = false;
    progressionTween.Kill();
}

// Restarts the countdown from full, replacing one in progress. The fill falls linearly: with a
// duration of 3, it is 0.5 after 1.5 seconds. Without an image only the flag is set.
void RewardedButtonSwitchSprite::StartProgression(float duration) {
    showProgression = true;
    Platform::Image* progress = imageProgression.Get();
    if (!progress) return;
    progress->GetGameObject().SetActive(true);
    progress->SetFillAmount(1);
    progressionTween.Kill();
    Platform::Ref<Platform::Image> ref(progress);
    progressionTween = Platform::Tweens::Value(1.0f, 0.0f, duration,
                                               [ref](float value) {
                                                   if (Platform::Image* i = ref.Get())
                                                       i->SetFillAmount(value);
                                               })
                           .SetEase(Platform::Ease::Linear)
                           .SetLink(this);
}

// With rotateStep 8 a step is 45 degrees, so 100 gives 90. Floor rounds down for negative values
// too: -100 gives -135, so a left spin makes its first tick at once. A rotateStep of 0 or less
// counts as 1, which avoids dividing by zero.
float RewardedButtonSwitchSprite::SteppedAngle(float value) const {
    const float step = 360.0f / static_cast<float>(rotateStep > 0 ? rotateStep : 1);
    return step * std::floor(value / step);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
    if (Platform::Image* i = image.Get()) {
        i->SetSprite(spriteVideoAvailable);
        i->GetTransform().SetLocalRotation(Platform::Math::Euler({0, 0, 0}));
    }
    if (Platform::Button* b = button.Get()) b->SetInteractable(true);
    // The spin must end here, or its next update would turn the upright image again.
    rotateTweener.Kill();
    rotateTweener = {};
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
    Platform::Image* i = image.Get();
    if (i) i->SetSprite(spriteVideoNotAvailable);
    if (Platform::Button* b = button.Get()) b->SetInteractable(false);
    // This can be called again while a spin is running; the IsActive test keeps that spin instead
    // of starting a second one.
    if (!rotateVideoNotAvailable || !i || rotateTweener.IsActive()) return;
    const float end = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
    Platform::Ref<RewardedButtonSwitchSprite> self(this);
    rotateTweener =
        Platform::Tweens::Value(0.0f, end, rotateSpeed,
                                [self](float value) {
                                    // The button and its image are looked up on each update, so
                                    // the spin skips its work when either is gone.
                                    RewardedButtonSwitchSprite* b = self.Get();
                                    Platform::Image* img = b ? b->image.Get() : nullptr;
                                    if (img)
                                        img->GetTransform().SetLocalRotation(
                                            Platform::Math::Euler({0, 0, b->SteppedAngle(value)}));
                                })
            .SetEase(Platform::Ease::Linear)
            .SetLoops(-1, Platform::LoopType::Incremental)
            .SetLink(this);
}

// Hides the "no" button and blocks its input at once, then fades it in. Input comes back only when
// the fade completes: with the default delay of 1, that is 1.25 seconds after enabling. Unscaled
// time keeps the reveal going while game time is paused.
void ButtonYesNoRewarded::OnEnable() {
    Base::OnEnable();
    Platform::CanvasGroup* group = noButtonCanvasGroup.Get();
    if (!group) return;
    group->SetAlpha(0);
    group->SetInteractable(false);
    // An invisible group would otherwise still catch taps meant for what lies behind it.
    group->SetBlocksRaycasts(false);
    reveal.Kill();
    Platform::Ref<Platform::CanvasGroup> ref(group);
    reveal = Platform::Tweens::Fade(*group, 1.0f, 0.25f)
                 .SetDelay(noButtonDelay)
                 .SetUnscaledTime(true)
                 .OnComplete([ref] {
                     if (Platform::CanvasGroup* g = ref.Get()) {
                         g->SetInteractable(true);
                         g->SetBlocksRaycasts(true);
                     }
                 })
                 .SetLink(this);
}

void ButtonYesNoRewarded::OnDisable() {
    Base::OnDisable();
    reveal.Kill();
}

} // namespace BrelkTools::PlimoManager::Advertisements::RewardedButtons
