/*
 * Polls a score source each update and rewrites the score text only when the number differs from
 * the last one written, which also starts a short scale punch. The multiplier badge is separate:
 * showing the screen hides it, and PopMultiplicator brings it back with its text, scale and
 * colour. Text, badge and ellipse are each optional.
 */
#include "ui/InGame.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"
#include "ui/Body.h"

namespace Menus {

using namespace Platform;

GRAVIK_REGISTER(InGame, "Menus.InGame")

std::string InGame::FormatScore(int value) {
    // "000": at least three digits after the sign.
    const long long v = value;
    // The value is widened first because negating the lowest int would overflow; -7 gives "-007".
    return v < 0 ? fmt::format("-{:03d}", -v) : fmt::format("{:03d}", v);
}

void InGame::SetScoreSource(std::function<int()> source) {
    scoreSource = std::move(source);
}

void InGame::SetProgressSource(std::function<float()> source) {
    progressSource = std::move(source);
}

int InGame::ReadScore() const {
    return scoreSource ? scoreSource() : 0;
}

void InGame::WriteScore() {
    if (Text* t = scoreText.Get()) t->SetText(FormatScore(scoreValue));
}

void InGame::OnShowStart() {
    Menu::OnShowStart();
    // Taking the score here means the first Update sees no change, so opening the screen causes no
    // punch.
    scoreValue = ReadScore();
    WriteScore();
    if (CanvasGroup* badge = multiplicatorCanvasGroup.Get()) badge->GetGameObject().SetActive(false);
}

void InGame::Update() {
    const int score = ReadScore();
    if (score == scoreValue) return;
    scoreValue = score;
    WriteScore();
    if (Text* t = scoreText.Get()) {
        // The earlier punch is killed first, so two tweens do not drive the same scale when the
        // score changes quickly.
        scorePunch.Kill();
        scorePunch = Tweens::Scale(t->GetTransform(), Vec3(1), punchDuration)
                         .From(Vec3(punchScale))
                         .SetEase(Ease::OutBack);
    }
}

void InGame::PopMultiplicator(int value, float duration) {
    CanvasGroup* badge = multiplicatorCanvasGroup.Get();
    if (badge) badge->GetGameObject().SetActive(true);
    if (Text* t = multiplicatorText.Get()) t->SetText(fmt::format("X{}", value));
    if (badge) {
        // A negative duration counts as 0.
        badgePop.Kill();
        badgePop = Tweens::Scale(badge->GetTransform(), Vec3(1), std::max(0.0f, duration))
                       .From(Vec3(popScale))
                       .SetEase(Ease::OutBack);
    }
    if (Ellipse* ellipse = multiplicatorElipse.Get()) {
        float at;
        // With a maximum of 15, a value of 5 samples the gradient at about 0.33 and 20 is clamped
        // to 1. The other branch avoids dividing by zero.
        if (colorGradientMax > 0)
            at = std::clamp(static_cast<float>(value) / static_cast<float>(colorGradientMax), 0.0f, 1.0f);
        else
            at = value > 0 ? 1.0f : 0.0f;
        ellipse->SetFillColor(Shape::To8Bit(colorGradient.Evaluate(at)));
        ellipse->Rebuild();
    }
}

} // namespace Menus
