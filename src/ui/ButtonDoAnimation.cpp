/*
 * Drives a button's icon from three separate amounts that tweens write and ApplyScale sums, so
 * hover, press and idle can overlap without overwriting each other. Update polls the interactable
 * state, and a canvas group change checks it too; bIsInteractable holds the last state seen, and a
 * difference from it starts the change of look. Two pointer flags keep apart where the pointer
 * really is and whether the hover bump is on. Awake has to come first, as it fills the references
 * and builds the loop that the other methods restart and pause.
 */
#include "ui/ButtonDoAnimation.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

GRAVIK_REGISTER(ButtonDoAnimation, "ButtonDoAnimation")

void ButtonDoAnimation::Awake() {
    Behaviour::Awake();
    if (!button.WasSet()) button = GetGameObject().GetComponent<Button>();
    if (!canvasGroup.WasSet()) canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
    if (!iconTransform.WasSet()) iconTransform = &GetTransform();
    if (CanvasGroup* group = canvasGroup.Get()) group->changed.Add([this] { CheckInteractable(); }, this);

    if (!idleRotationEnabled && !idleScaleEnabled) return;
    if (!std::isfinite(idleDuration) || idleDuration <= 0) {
        Log::Warning("Button animation '{}': idle duration {} is not above 0, no idle loop",
                     GetGameObject().Name(), idleDuration);
        return;
    }
    Sequence s = Tweens::NewSequence();
    if (idleRotationEnabled)
        s.Insert(0, Tweens::Value(-idleRotation, idleRotation, idleDuration, [this](float angle) {
                        if (Transform* icon = iconTransform.Get())
                            icon->SetLocalEulerAngles(Vec3(0, 0, angle));
                    }).SetEase(Ease::InOutQuad));
    if (idleScaleEnabled) {
        // The breath rises and falls within one pass: with idleDuration 1 and idleScale 0.05 it
        // reaches 0.05 at 0.5 s and 0 at 1 s. The reversed yoyo pass starts where this one ends,
        // so neither breath nor rotation jumps.
        const float half = idleDuration / 2;
        s.Insert(0, Tweens::Value(0.0f, idleScale, half, [this](float v) {
                        idleScaleCurrent = v;
                    }).SetEase(Ease::InOutSine));
        s.Insert(half, Tweens::Value(idleScale, 0.0f, half, [this](float v) {
                           idleScaleCurrent = v;
                       }).SetEase(Ease::InOutSine));
    }
    s.SetLoops(-1, LoopType::Yoyo).SetLink(this);
    s.Pause();
    loopSequence = s;
}

void ButtonDoAnimation::Start() {
    Behaviour::Start();
    // bIsInteractable starts false, so CheckInteractable sees no change on a button that begins
    // not interactable; its look has to be applied here.
    if (!ButtonInteractable()) DisabledLook();
}

void ButtonDoAnimation::OnEnable() {
    Behaviour::OnEnable();
    pointerHoverSequence.Kill();
    pointerClickSequence.Kill();
    if (Transform* icon = iconTransform.Get()) icon->SetLocalScale(Vec3(1));
    if (bIsInteractable) loopSequence.Restart();
}

void ButtonDoAnimation::OnDisable() {
    loopSequence.Pause();
    pointerHoverSequence.Kill(true);
    pointerClickSequence.Kill(true);
    // Cleared after the kills, so no amount a tween wrote last, such as a hover of 0.25, survives
    // into the next enable.
    clickScaleCurrent = 0;
    hoverScaleCurrent = 0;
    Behaviour::OnDisable();
}

void ButtonDoAnimation::OnDestroy() {
    loopSequence.Kill();
    pointerHoverSequence.Kill();
    pointerClickSequence.Kill();
    fadeTween.Kill();
    Behaviour::OnDestroy();
}

void ButtonDoAnimation::Update() {
    CheckInteractable();
    ApplyScale();
}

void ButtonDoAnimation::LateUpdate() {
    ApplyScale();
}

bool ButtonDoAnimation::ButtonInteractable() const {
    const Button* b = button.Get();
    return !b || b->IsInteractable();
}

void ButtonDoAnimation::ApplyScale() {
    // With hover 0.25, a full press of -0.75 and idle 0.05, the scale is 0.55.
    if (Transform* icon = iconTransform.Get())
        icon->SetLocalScale(Vec3(1 + hoverScaleCurrent + clickScaleCurrent + idleScaleCurrent));
}

void ButtonDoAnimation::CheckInteractable() {
    const bool now = ButtonInteractable();
    if (now == bIsInteractable) return;
    // Stored before the look starts, so a nested call through the canvas group's signal returns at
    // the test above.
    bIsInteractable = now;
    if (!now) {
        DisabledLook();
        return;
    }
    if (interactableFadeEnabled) FadeTo(1);
    if (interactableDisableLoop) loopSequence.Restart();
    // The pointer may have entered while the button was not interactable; the bump then starts
    // now, without a new enter event.
    if (pointerInReal) {
        pointerIn = true;
        HoverTo(hoverScale);
    }
}

void ButtonDoAnimation::DisabledLook() {
    if (interactableFadeEnabled) FadeTo(interactableFadeValue);
    if (interactableDisableLoop) {
        loopSequence.Rewind();
        loopSequence.Pause();
        ResetIconRotation();
    }
    if (pointerIn) HoverTo(0);
    pointerIn = false;
}

void ButtonDoAnimation::FadeTo(float alpha) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    fadeTween.Kill();
    fadeTween = Tweens::Fade(*group, alpha, interactableFadeDuration).SetEase(Ease::InOutSine);
}

void ButtonDoAnimation::HoverTo(float target) {
    pointerHoverSequence.Kill();
    // Starts from the current amount, so an interrupted bump turns round without a jump.
    pointerHoverSequence =
        Tweens::Value(hoverScaleCurrent, target, hoverDuration, [this](float v) { hoverScaleCurrent = v; })
            .SetEase(Ease::OutBack)
            .SetLink(this);
}

void ButtonDoAnimation::ResetIconRotation() {
    if (Transform* icon = iconTransform.Get()) icon->SetLocalRotation(Quat(1, 0, 0, 0));
}

void ButtonDoAnimation::OnPointerEnter(const PointerEventData&) {
    pointerInReal = true;
    if (!ButtonInteractable()) return;
    pointerIn = true;
    HoverTo(hoverScale);
}

void ButtonDoAnimation::OnPointerExit(const PointerEventData&) {
    pointerInReal = false;
    // When the button has stopped being interactable but no check has run yet, pointerIn stays
    // true here and DisabledLook takes the bump down.
    if (!ButtonInteractable() || !pointerIn) return;
    pointerIn = false;
    HoverTo(0);
}

void ButtonDoAnimation::OnPointerDown(const PointerEventData&) {
    if (!ButtonInteractable()) return;
    pointerClickSequence.Kill();
    Sequence s = Tweens::NewSequence();
    // A repeated press continues from the current squash; the default amount reaches -0.75 at 0.25
    // s and is back at 0 at 0.5 s.
    s.Append(Tweens::Value(clickScaleCurrent, -clickScale, clickDuration, [this](float v) {
                 clickScaleCurrent = v;
             }).SetEase(Ease::OutCubic));
    s.Append(Tweens::Value(-clickScale, 0.0f, clickDuration, [this](float v) {
                 clickScaleCurrent = v;
             }).SetEase(Ease::OutBack));
    s.SetLink(this);
    pointerClickSequence = s;
}
