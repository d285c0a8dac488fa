#pragma once

#include <functional>

#include "platform/tween/Gradient.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"
#include "ui/Menu.h"

namespace Menus {

/// The run overlay: the run's score (at least three digits, "007"), punched when it changes, and a
/// multiplier badge. It runs after every other component of the frame. The score comes from a
/// source the level sets when its intro starts; with no source the score reads 0.
class InGame final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(InGame, BrelkTools::Menus::Menu)

public:
    static constexpr int executionOrder = 5000;
    static constexpr float punchScale = 1.25f;
    static constexpr float punchDuration = 0.1f;
    static constexpr float popScale = 1.5f;

    /// Where the run's score is read every frame while shown (an empty function clears it). The
    /// source may outlive its level: it should hold a Ref and answer 0 once the level is gone.
    void SetScoreSource(std::function<int()> source);
    /// Where the run's progress is read (the head's share of the track, 0..1) for the progress
    /// bar; with none it reads 0.
    void SetProgressSource(std::function<float()> source);
    float ReadProgress() const { return progressSource ? progressSource() : 0.0f; }
    /// The score as the screen writes it: "000" format, at least three digits.
    static std::string FormatScore(int value);

    /// Shows the badge with "X" + value, pops it in over `duration` and colours its ellipse from
    /// the gradient at clamp(value / colorGradientMax, 0, 1). A colorGradientMax of 0 or less
    /// takes the gradient's end for positive values and its start otherwise.
    void PopMultiplicator(int value, float duration);

    void OnShowStart() override;
    void Update() override;

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("scoreText", scoreText);
        v("scoreValue", scoreValue);
        v("multiplicatorText", multiplicatorText);
        v("multiplicatorCanvasGroup", multiplicatorCanvasGroup);
        v("multiplicatorElipse", multiplicatorElipse);
        v("colorGradient", colorGradient);
        v("colorGradientMax", colorGradientMax);
    }

    Platform::Ref<Platform::Text> scoreText;
    int scoreValue = 0;
    Platform::Ref<Platform::Text> multiplicatorText;
    Platform::Ref<Platform::CanvasGroup> multiplicatorCanvasGroup;
    Platform::Ref<Platform::Ellipse> multiplicatorElipse;
    Platform::Gradient colorGradient;
    int colorGradientMax = 15;

private:
    int ReadScore() const;
    void WriteScore();

    std::function<int()> scoreSource;
    std::function<float()> progressSource;
    Platform::Tween scorePunch;
    Platform::Tween badgePop;
};

} // namespace Menus
