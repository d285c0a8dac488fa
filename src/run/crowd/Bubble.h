#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"

namespace Utils {

/// A speech bubble over a character (an ally calling for help): a canvas group that pops in and
/// out, a text and the rectangles of its body, recoloured together. The bubble's object is
/// active while it is displayed or hiding, inactive once hidden. While active, a bubble on a
/// world panel is kept clear of its neighbours' by the BubbleLayout.
class Bubble : public Platform::Behaviour {
    GRAVIK_OBJECT(Bubble, Platform::Behaviour)

public:
    static constexpr float popTextStartScale = 0.9f;

    bool displayed = true;
    Platform::Color bubbleColor{1, 0, 0, 1};
    std::vector<Platform::Ref<Platform::Rectangle>> rectangles;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Tween popTextTween;
    Platform::Sequence displaySequence;

    bool Displayed() const { return displayed; }

    /// Pops the bubble in over `duration` s: its object is activated, the canvas group fades
    /// 0 -> 1 and scales 0 -> 1 (OutBack). Nothing when already displayed. A duration of 0 (or
    /// less, or not finite) shows it at once.
    void Show(float duration);
    /// Pops the bubble out over `duration` s: alpha 1 -> 0 and scale 1 -> 0 (InBack), then the
    /// object is deactivated. Nothing when already hidden. A duration of 0 hides it at once.
    void Hide(float duration);
    /// The text shows `value` (nothing without a text element).
    void SetContent(const std::string& value);
    /// Every rectangle is filled with `color` (8 bits per channel) and rebuilt at once.
    void SetColor(const Platform::Color& color);
    /// The text's scale goes 0.9 -> 1 over `duration` s (OutBack); a running pop is killed first.
    void PopTextAnimation(float duration);
    /// Applies `bubbleColor` to the rectangles (after editing it).
    void OnValueChangedBubbleColor() { SetColor(bubbleColor); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Bubble() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("displayed", displayed);
        v("bubbleColor", bubbleColor);
        v("rectangles", rectangles);
        v("text", text);
        v("canvasGroup", canvasGroup);
    }

private:
    friend class BubbleLayout;
    // The layout's bookkeeping (see BubbleLayout): the slot in its order while registered, where
    // the bubble rests over its character, whether it is lifted above a neighbour or left out.
    int layoutIndex = -1;
    Platform::Vec3 restPosition{0};
    bool lifted = false;
    bool crowded = false;
    bool laidOut = false;
    double crowdedSince = 0;
    /// Alpha and scale of the canvas group (the bubble's own transform without one).
    void Apply(float alpha, float scale);
    Platform::Transform& ScaleTarget() const;
};

} // namespace Utils
