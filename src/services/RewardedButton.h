#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace BrelkTools::PlimoManager::Advertisements::RewardedButtons {

/// A button that offers a rewarded video. While enabled it follows the facade's availability (the
/// two operations below run at once and on every change) and reports the offer
/// ("Propose"); a click raises OnClickBeforeRewarded and, when a video is available, shows it and
/// raises OnClickAfterRewarded with whether the reward was earned.
class RewardedButton : public Platform::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();
    void DebugOnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
    void DebugOnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }

    virtual void OnRewardedVideoAvailable() = 0;
    virtual void OnRewardedVideoNotAvailable() = 0;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("rewardedPlacement", rewardedPlacement);
        v("OnClickBeforeRewarded", OnClickBeforeRewarded);
        v("OnClickAfterRewarded", OnClickAfterRewarded);
    }

    std::string rewardedPlacement = "Undefined";
    Platform::SceneEvent<> OnClickBeforeRewarded;
    Platform::SceneEvent<bool> OnClickAfterRewarded;

private:
    void Available() { OnRewardedVideoAvailable(); }
    void NotAvailable() { OnRewardedVideoNotAvailable(); }
    bool subscribed = false;
};

enum class RotationDirections { Right = 0, Left = 1 };

/// A rewarded button that switches its image between two sprites, is clickable only while a video
/// is available, may spin its image in `rotateStep` ticks per turn while none is, and may show a
/// countdown (a filled image running from full to empty).
class RewardedButtonSwitchSprite final : public RewardedButton {
    GRAVIK_OBJECT(RewardedButtonSwitchSprite, RewardedButton)

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnRewardedVideoAvailable() override;
    void OnRewardedVideoNotAvailable() override;
    void StartProgression(float duration);
    /// The image's angle for a spin value: whole steps of 360 / rotateStep.
    float SteppedAngle(float value) const;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("button", button);
        v("image", image);
        v("spriteVideoAvailable", spriteVideoAvailable);
        v("spriteVideoNotAvailable", spriteVideoNotAvailable);
        v("rotateVideoNotAvailable", rotateVideoNotAvailable);
        v("rotateSpeed", rotateSpeed);
        v("rotateStep", rotateStep);
        v("rotationDirection", rotationDirection);
        v("imageProgression", imageProgression);
        v("autoProgression", autoProgression);
        v("autoProgressionDuration", autoProgressionDuration);
    }

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> image;
    std::string spriteVideoAvailable;
    std::string spriteVideoNotAvailable;
    bool rotateVideoNotAvailable = false;
    Platform::Tween rotateTweener;
    float rotateSpeed = 1;
    int rotateStep = 8;
    RotationDirections rotationDirection = RotationDirections::Right;
    Platform::Ref<Platform::Image> imageProgression;
    bool autoProgression = false;
    float autoProgressionDuration = 3;
    Platform::Tween progressionTween;
    bool showProgression = false;
};

/// A yes/no rewarded offer: the "no" button appears only `noButtonDelay` seconds (real time)
/// after the offer, fading in over 0.25 s.
class ButtonYesNoRewarded final : public Platform::Behaviour {
    GRAVIK_OBJECT(ButtonYesNoRewarded, Platform::Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClickNo() { OnNo.Invoke(); }
    void OnClickYesBeforeRewarded() { OnYesBeforeRewarded.Invoke(); }
    void OnClickYesAfterRewarded(bool rewarded) { OnYesAfterRewarded.Invoke(rewarded); }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("noButtonCanvasGroup", noButtonCanvasGroup);
        v("noButtonDelay", noButtonDelay);
        v("OnNo", OnNo);
        v("OnYesBeforeRewarded", OnYesBeforeRewarded);
        v("OnYesAfterRewarded", OnYesAfterRewarded);
    }

    Platform::Ref<Platform::CanvasGroup> noButtonCanvasGroup;
    float noButtonDelay = 1;
    Platform::SceneEvent<> OnNo;
    Platform::SceneEvent<> OnYesBeforeRewarded;
    Platform::SceneEvent<bool> OnYesAfterRewarded;

private:
    Platform::Tween reveal;
};

} // namespace BrelkTools::PlimoManager::Advertisements::RewardedButtons

GRAVIK_ENUM_NAMES(BrelkTools::PlimoManager::Advertisements::RewardedButtons::RotationDirections,
                  {BrelkTools::PlimoManager::Advertisements::RewardedButtons::RotationDirections::Right,
                   "Right"},
                  {BrelkTools::PlimoManager::Advertisements::RewardedButtons::RotationDirections::Left,
                   "Left"});
