#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

/// The lively look of a button, next to it: an idle wobble and breathing, a bump while a pointer
/// is over it, a squash when pressed, and a fade (with the idle loop stopped) while it cannot be
/// used. The icon's uniform scale is 1 + hover + click + idle amounts, set every frame.
///
/// References left empty are taken from the object itself (button, canvas group; the icon is
/// the object's own transform); a missing button counts as always interactable, a missing
/// canvas group skips the fades. An idle duration that is not above 0 warns and builds no loop.
class ButtonDoAnimation final : public Platform::Behaviour,
                                public Platform::PointerEnterHandler,
                                public Platform::PointerExitHandler,
                                public Platform::PointerDownHandler {
    GRAVIK_OBJECT(ButtonDoAnimation, Platform::Behaviour)

public:
    static constexpr float hoverDuration = 0.25f;
    static constexpr float clickDuration = 0.25f;

    /// Builds the idle loop, paused.
    void Awake() override;
    /// Applies the disabled look to a button that starts not interactable.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Follows the button's interactable state, then sets the icon's scale.
    void Update() override;
    /// Sets the icon's scale again after this frame's tweens.
    void LateUpdate() override;

    void OnPointerEnter(const Platform::PointerEventData& data) override;
    void OnPointerExit(const Platform::PointerEventData& data) override;
    void OnPointerDown(const Platform::PointerEventData& data) override;

    /// Compares the button's interactable state with the last one seen and, on a change, plays
    /// the disabled look or its way back. Also run when the canvas group changes.
    void CheckInteractable();

    bool IsInteractableSeen() const { return bIsInteractable; }
    bool PointerIn() const { return pointerIn; }
    bool PointerInReal() const { return pointerInReal; }
    float IdleScaleCurrent() const { return idleScaleCurrent; }
    float ClickScaleCurrent() const { return clickScaleCurrent; }
    float HoverScaleCurrent() const { return hoverScaleCurrent; }
    const Platform::Tween& LoopSequence() const { return loopSequence; }

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Transform> iconTransform;

    float hoverScale = 0.25f;
    float clickScale = 0.75f;
    bool idleRotationEnabled = true;
    float idleRotation = 2.5f;
    bool idleScaleEnabled = true;
    float idleScale = 0.05f;
    float idleDuration = 1;
    bool interactableFadeEnabled = true;
    float interactableFadeDuration = 0.25f;
    float interactableFadeValue = 0.5f;
    bool interactableDisableLoop = true;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("button", button);
        v("canvasGroup", canvasGroup);
        v("iconTransform", iconTransform);
        v("hoverScale", hoverScale);
        v("clickScale", clickScale);
        v("idleRotationEnabled", idleRotationEnabled);
        v("idleRotation", idleRotation);
        v("idleScaleEnabled", idleScaleEnabled);
        v("idleScale", idleScale);
        v("idleDuration", idleDuration);
        v("interactableFadeEnabled", interactableFadeEnabled);
        v("interactableFadeDuration", interactableFadeDuration);
        v("interactableFadeValue", interactableFadeValue);
        v("interactableDisableLoop", interactableDisableLoop);
    }

private:
    bool ButtonInteractable() const;
    void ApplyScale();
    void DisabledLook();
    void FadeTo(float alpha);
    void HoverTo(float target);
    void ResetIconRotation();

    bool bIsInteractable = false;
    bool pointerIn = false;
    bool pointerInReal = false;
    float idleScaleCurrent = 0;
    float clickScaleCurrent = 0;
    float hoverScaleCurrent = 0;
    Platform::Tween loopSequence;
    Platform::Tween pointerHoverSequence;
    Platform::Tween pointerClickSequence;
    Platform::Tween fadeTween;
};
