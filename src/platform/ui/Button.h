#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

/// The tints a button gives its target graphic in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    /// Unscaled seconds to blend from one tint to the next (0: at once).
    float fadeDuration = 0.1f;

    template <class V> void Reflect(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
        v("fadeDuration", fadeDuration);
    }
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// A clickable element: raises `onClick` when clicked while interactable (its own flag and every
/// canvas group above), and tints its target graphic (the graphic on its object when not set) by
/// state.
class Button final : public Behaviour,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
    GRAVIK_OBJECT(Button, Behaviour)

public:
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Its own flag and the canvas groups' agree.
    bool IsInteractable() const;
    SelectionState CurrentState() const { return state; }
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    ColorBlock& Colors() { return colors; }
    /// Whether a pointer is over the button.
    bool IsHovered() const { return hovered > 0; }

    /// Raised on a click while interactable; bindable in the scene ("onClick": {"calls": [...]}).
    SceneEvent<> onClick;
    /// Raised by every button's click, just before its own onClick (the interface's click sound).
    static Event<>& AnyClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Follows interactable changes (its own and the groups') and blends the tint.
    void Update() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("colors", colors);
        v("onClick", onClick);
    }

private:
    SelectionState Evaluate() const;
    void Refresh(bool instant);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    SelectionState state = SelectionState::Normal;
    int hovered = 0;
    bool pressed = false;
    Color fadeFrom = Color::White(), fadeTo = Color::White();
    float fadeTime = 0;
    bool fading = false;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::SelectionState, {Platform::SelectionState::Normal, "Normal"},
                  {Platform::SelectionState::Highlighted, "Highlighted"},
                  {Platform::SelectionState::Pressed, "Pressed"},
                  {Platform::SelectionState::Disabled, "Disabled"});
