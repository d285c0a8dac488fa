/*
 * Fills the two texts of the win screen and runs the counter's pop tween, which a new show or a
 * new value kills first.
 */
#include "ui/Win.h"

#include <algorithm>
#include <string>

#include "game/Game.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"
#include "ui/Body.h"

namespace Menus {

using namespace Platform;

GRAVIK_REGISTER(Win, "Menus.Win")

int DisplayedLevelNumber() {
    const NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    return game ? game->GetPlayerProgress().Level() + 1 : 1;
}

void Win::OnShowStart() {
    Menu::OnShowStart();
    // A pop left from an earlier show would go on writing the scale and undo the reset below.
    pop.Kill();
    if (Text* t = text.Get()) {
        t->SetText("0");
        t->GetTransform().SetLocalScale(Vec3(1));
    }
    if (Text* t = levelNumberText.Get()) t->SetText(std::to_string(DisplayedLevelNumber()));
}

void Win::PopMultiplicator(int value, float duration) {
    Text* t = text.Get();
    if (!t) return;
    t->SetText(std::to_string(value));
    pop.Kill();
    // Shrinks from 1.5 to 1, dipping under 1 before it settles; a negative duration counts as 0.
    pop = Tweens::Scale(t->GetTransform(), Vec3(1), std::max(0.0f, duration))
              .From(Vec3(popScale))
              .SetEase(Ease::OutBack);
}

} // namespace Menus
