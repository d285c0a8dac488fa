#include "game/Game.h"

#include "core/TaskQueue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace NimbGame::Games {

GRAVIK_REGISTER(Game)

using NimbKit::Signals;
using NimbKit::TaskQueue;
using NimbKit::Tasks::TaskCondition;
using Platform::Log;

Game::Game()
    : playerProgress(Saves::PlayerProgress::Create("DefaultPlayerProgress")),
      playerSetting(Saves::PlayerSetting::Create("DefaultPlayerSetting")) {}

Game::~Game() {
    if (levelQueue) levelQueue->Destroy();
}

Platform::Scene* Game::GetScene() const {
    return GetGameObject().GetScene();
}

void Game::Awake() {
    Base::Awake();
    // A missing file keeps the defaults (level 0, sound and vibration on); the save makes it.
    playerProgress->Load();
    // A first start has no settings file: it is written with the defaults before it is read, so a
    // fresh data folder gets one line about a missing save (the progress's, written with the first
    // won level), and a browser's storage keeps the settings from the first visit on instead of
    // warning about them at every load.
    if (!Platform::Files::Exists(playerSetting->SaveFileConfig().GetFilePath())) playerSetting->Save();
    playerSetting->Load();
    Platform::Tweens::SetCapacity(2000, 250);
    gameModules.clear();
    std::vector<GameModule*> modules;
    GetGameObject().GetComponents(modules);
    for (GameModule* module : modules) gameModules.emplace_back(module);
    for (GameModule* module : modules) module->GameInitialize();
}

void Game::Start() {
    for (const auto& module : std::vector<Platform::Ref<GameModule>>(gameModules))
        if (GameModule* m = module.Get()) m->GameStart();
}

void Game::OnDestroy() {
    Base::OnDestroy();
    for (const auto& module : std::vector<Platform::Ref<GameModule>>(gameModules))
        if (GameModule* m = module.Get()) m->GameDestroy();
}

TaskQueue& Game::LevelQueue(bool& idle) {
    idle = !IsLevelBusy();
    // A queue that ran dry has nothing left on the call stack: start a fresh one rather than let
    // one list grow for the whole run.
    if (idle) levelQueue = std::make_unique<TaskQueue>();
    return *levelQueue;
}

bool Game::IsLevelBusy() const {
    return levelQueue && levelQueue->Started() && !levelQueue->IsEnded();
}

void Game::LoadLevel(Levels::LevelData& asset, bool autoUnload, std::function<void()> callback) {
    bool idle = false;
    TaskQueue& queue = LevelQueue(idle);
    // Decided when the step runs: a load queued before this one may have put a level in.
    queue.AddTaskCondition([this, autoUnload](TaskCondition& task) {
        if (autoUnload && levelData)
            UnloadNow(task.Condition());
        else
            task.CheckCondition();
    });
    Platform::Ref<Levels::LevelData> source(asset);
    std::string name = asset.Name();
    queue.AddTaskCondition([this, source, name](TaskCondition& task) {
        Levels::LevelData* original = source.Get();
        if (!original) {
            Log::Error("Game.LoadLevel: the level data \"{}\" was unloaded before its level could load",
                       name);
            task.CheckCondition();
            return;
        }
        // A run-time copy: whatever the level changes never touches the asset.
        levelData = std::shared_ptr<Levels::LevelData>(Platform::CloneObject(*original).release());
        std::shared_ptr<Levels::LevelData> loading = levelData;
        loading->LoadLevel(task.Condition());
    });
    queue.AddTask([this, name, callback = std::move(callback)] {
        if (levelData && levelData->LoadFailed()) {
            // The loader has logged the one line naming the file; the run cannot go on without it.
            Log::Debug("Game.LoadLevel: the level \"{}\" did not load; no level is loaded", name);
            Platform::Engine::Current().MarkRunFailed("level " + name + " did not load");
            levelData.reset();
        } else if (levelData) {
            Signals::Get<OnLevelLoadEnd>().Dispatch();
        }
        if (callback) callback();
    });
    if (idle) queue.Start();
}

void Game::LoadLevel(std::optional<std::int32_t> index, bool autoUnload, std::function<void()> callback) {
    std::int32_t number = index.value_or(playerProgress->Level());
    Levels::LevelProgression* progression = levelProgression.Get();
    Levels::LevelData* chosen = progression ? progression->GetLevel(number) : nullptr;
    if (!chosen) {
        if (!progression)
            Log::Error("Game.LoadLevel: no level progression to choose level {} from", number + 1);
        else
            Log::Error("Game.LoadLevel: the level progression gives no level for level {}", number + 1);
        // The caller still hears back, in turn with the loads asked for before.
        bool idle = false;
        TaskQueue& queue = LevelQueue(idle);
        queue.AddTask([callback = std::move(callback)] {
            if (callback) callback();
        });
        if (idle) queue.Start();
        return;
    }
    Log::Message("Game: loading level {} ({})", number + 1, chosen->Name());
    LoadLevel(*chosen, autoUnload, std::move(callback));
}

void Game::UnloadLevel(std::function<void()> callback) {
    if (!IsLevelBusy()) {
        UnloadNow(std::move(callback));
        return;
    }
    levelQueue->AddTaskCondition(
        [this, callback = std::move(callback)](TaskCondition& task) { UnloadNow(task.Condition(callback)); });
}

void Game::UnloadNow(std::function<void()> callback) {
    if (!levelData) {
        if (callback) callback();
        return;
    }
    Signals::Get<OnLevelUnloadStart>().Dispatch();
    // Held here: the level data may be emptied while its own unload is still on the stack.
    std::shared_ptr<Levels::LevelData> unloading = levelData;
    unloading->UnloadLevel(
        [this, weak = std::weak_ptr<Levels::LevelData>(unloading), callback = std::move(callback)] {
            if (levelData && levelData == weak.lock()) levelData.reset();
            if (callback) callback();
        });
}

} // namespace NimbGame::Games
