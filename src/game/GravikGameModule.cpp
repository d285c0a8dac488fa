/*
 * Runs the start of the game as a queue whose first step loads the player's level and whose later
 * steps wait for that load to report back. The module owns the queue and destroys it on restart,
 * in GameDestroy() and in the destructor.
 */
#include "game/GravikGameModule.h"

#include <optional>

#include "core/TaskQueue.h"
#include "game/Game.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Gravik::Games {

GRAVIK_REGISTER(GravikGameModule, "Gravik.Games.GravikGameModule")

using NimbGame::Games::Game;
using NimbKit::Tasks::TaskCondition;
using Platform::Log;

// Defined here, not in the header, because the unique_ptr member needs the complete TaskQueue
// type, which the header only forward-declares.
GravikGameModule::GravikGameModule() = default;

GravikGameModule::~GravikGameModule() {
    if (startQueue) startQueue->Destroy();
}

void GravikGameModule::GameStart() {
    Base::GameStart();
    if (auto* touchInput = BrelkTools::TouchInput::TouchInputHandler::INSTANCE())
        touchInput->SetActive(true);
    else
        Log::Warning("GravikGameModule: no touch input handler in the scene; touch input stays off");
    Log::Debug("GravikGameModule: no loading curtain in this build; skipping showing it");
    if (startQueue) startQueue->Destroy();
    startQueue = std::make_unique<NimbKit::TaskQueue>();
    startQueue->AddTaskCondition([](TaskCondition& task) {
        Game* game = Game::Instance();
        if (!game) {
            Log::Error("GravikGameModule: no game to load the first level");
            return;
        }
        // An empty index selects the player's saved level, and true unloads a level already
        // present. Game runs the passed condition even when the level fails to load, so the steps
        // below still follow.
        game->LoadLevel(std::nullopt, true, task.Condition());
    });
    startQueue->AddTask(
        [] { Log::Debug("GravikGameModule: no loading curtain in this build; skipping its icon"); });
    startQueue->AddTask(
        [] { Log::Debug("GravikGameModule: no loading curtain in this build; skipping hiding it"); });
    startQueue->Start();
}

void GravikGameModule::GameDestroy() {
    if (startQueue) startQueue->Destroy();
    Base::GameDestroy();
}

} // namespace Gravik::Games
