#include "design/LevelRange.h"

#include <algorithm>

#include "core/EventBus.h"
#include "game/Game.h"
#include "game/PlayerProgress.h"
#include "run/flow/LevelSceneBase.h"

namespace Gravik::Bot {

using BrelkTools::Core::DesignPatterns::EventBus;
using Gravik::Levels::LevelSceneBase;

LevelRange::LevelRange(int firstNumber, int lastNumber)
    : first(std::max(1, firstNumber)), last(std::max(first, lastNumber)) {
    if (NimbGame::Games::Game* game = NimbGame::Games::Game::Instance())
        game->GetPlayerProgress().ResetLevel(first - 1);
    endToken =
        EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().AddListener([this] { OnEndStart(); });
    unloadToken =
        EventBus::Get<LevelSceneBase::OnUnloadStartEventBusAction>().AddListener([this] { OnUnloadStart(); });
}

LevelRange::~LevelRange() {
    EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().RemoveListener(endToken);
    EventBus::Get<LevelSceneBase::OnUnloadStartEventBusAction>().RemoveListener(unloadToken);
}

void LevelRange::OnEndStart() {
    ++ended;
}

void LevelRange::OnUnloadStart() {
    // Counted apart from the ends: a won level starts unloading inside its End phase's start,
    // before that phase is announced. The level's own unload has already moved the progress on
    // after a win; the range decides.
    ++unloaded;
    if (NimbGame::Games::Game* game = NimbGame::Games::Game::Instance())
        game->GetPlayerProgress().ResetLevel(std::min(first + unloaded, last) - 1);
}

} // namespace Gravik::Bot
