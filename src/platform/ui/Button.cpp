/*
 * Turns pointer events, the button's own flag and the canvas groups above it into one selection
 * state, and that state into a tint on the target graphic. Pointer handlers other than the click
 * update `hovered` or `pressed` and call Refresh, which stores the result of Evaluate and either
 * sets the tint or starts a fade that Update carries on. Clicks only raise events.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

GRAVIK_REGISTER(Button)

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Button::OnEnable() {
    hovered = 0;
    pressed = false;
    state = Evaluate();
    Refresh(true);
}

void Button::OnDisable() {
    hovered = 0;
    pressed = false;
    // Drawing multiplies the tint into the graphic's colour, so white brings its own colour back.
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
    fading = false;
}

void Button::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    Refresh(false);
}

void Button::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic.Get()) old->SetTint(Color::White());
    targetGraphic = graphic;
    Refresh(true);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(GetGameObject());
}

SelectionState Button::Evaluate() const {
    // The order of the tests is the precedence: a held button whose group is switched off is
    // Disabled, not Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (hovered > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::Refresh(bool instant) {
    SelectionState next = Evaluate();
    bool changed = next != state;
    state = next;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color target;
    switch (state) {
    case SelectionState::Normal:
        target = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        target = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        target = colors.pressedColor;
        break;
    case SelectionState::Disabled:
        target = colors.disabledColor;
        break;
    }
    target = target * colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(target);
        fading = false;
    } else if (changed || target != fadeTo) {
        // Starting from the current tint lets a new fade take over a running one without a jump.
        fadeFrom = g->Tint();
        fadeTo = target;
        fadeTime = 0;
        fading = true;
    }
}

void Button::Update() {
    // Canvas groups don't call the button, so their changes are found by polling.
    if (Evaluate() != state) Refresh(false);
    if (!fading) return;
    Graphic* g = targetGraphic.Get();
    if (!g) {
        fading = false;
        return;
    }
    fadeTime += Time::UnscaledDeltaTime();
    // 0.05 s into a 0.1 s fade gives t = 0.5; a duration set to 0 during a fade gives 1 and ends
    // it.
    float t = colors.fadeDuration > 0 ? fadeTime / colors.fadeDuration : 1;
    g->SetTint(Color::Lerp(fadeFrom, fadeTo, t));
    if (t >= 1) fading = false;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    Refresh(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed = false;
    Refresh(false);
}

Event<>& Button::AnyClick() {
    static Event<> anyClick;
    return anyClick;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    AnyClick().Invoke();
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    // A count, not a flag: the mouse and several fingers can be inside at once.
    ++hovered;
    Refresh(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    // A pointer already inside when OnEnable zeroed the count exits without a counted enter.
    if (hovered > 0) --hovered;
    Refresh(false);
}

} // namespace Platform
