#include "ui/LevelNumberLabel.h"

#include <fmt/format.h>

#include "game/Game.h"
#include "game/PlayerProgress.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Menus {

GRAVIK_REGISTER(LevelNumberLabel, "Menus.LevelNumberLabel")

namespace {
int PlayerLevel() {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    return game ? game->GetPlayerProgress().Level() : 0;
}
} // namespace

std::string LevelNumberLabel::Label() const {
    const long long number = static_cast<long long>(PlayerLevel()) + 1;
    try {
        return fmt::format(fmt::runtime(format), number);
    } catch (const fmt::format_error&) {
        return fmt::format("LEVEL {}", number);
    }
}

void LevelNumberLabel::OnEnable() {
    Base::OnEnable();
    shown = -1;
    Refresh();
}

void LevelNumberLabel::Update() {
    if (PlayerLevel() != shown) Refresh();
}

void LevelNumberLabel::Refresh() {
    shown = PlayerLevel();
    if (Platform::Text* t = text.Get()) t->SetText(Label());
}

} // namespace Menus
