#include "game/Game.h"

#include "core/TaskQueue.h"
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
    for (auto& queue : queues) queue->Destroy();
}

Platform::Scene* Game::GetScene() const {
    return GetGameObject().GetScene();
}

void Game::Awake() {
    Base::Awake();
    // A missing file keeps the defaults (level 0, sound and vibration on); the save makes it.
    playerProgress->Load();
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

TaskQueue& Game::NewQueue() {
    // A queue that ran dry is finished: nothing calls back into it any more.
    std::erase_if(queues, [](const std::unique_ptr<TaskQueue>& q) { return q->IsEnded(); });
    queues.push_back(std::make_unique<TaskQueue>());
    return *queues.back();
}

void Game::LoadLevel(Levels::LevelData& asset, bool autoUnload, std::function<void()> callback) {
    TaskQueue& queue = NewQueue();
    if (autoUnload && levelData)
        queue.AddTaskCondition([this](TaskCondition& task) { UnloadLevel(task.Condition()); });
    Platform::Ref<Levels::LevelData> source(asset);
    queue.AddTaskCondition([this, source](TaskCondition& task) {
        Levels::LevelData* original = source.Get();
        if (!original) {
            Log::Error("Game.LoadLevel: the level data was unloaded before its level could load");
            return;
        }
        // A run-time copy: whatever the level changes never touches the asset.
        levelData = std::shared_ptr<Levels::LevelData>(Platform::CloneObject(*original).release());
        std::shared_ptr<Levels::LevelData> loading = levelData;
        loading->LoadLevel(task.Condition());
    });
    queue.AddTask([callback = std::move(callback)] {
        Signals::Get<OnLevelLoadEnd>().Dispatch();
        if (callback) callback();
    });
    queue.Start();
}

void Game::LoadLevel(std::optional<std::int32_t> index, bool autoUnload, std::function<void()> callback) {
    std::int32_t number = index.value_or(playerProgress->Level());
    Levels::LevelProgression* progression = levelProgression.Get();
    if (!progression) {
        Log::Error("Game.LoadLevel: no level progression to choose level {} from", number);
        return;
    }
    Levels::LevelData* chosen = progression->GetLevel(number);
    if (!chosen) {
        Log::Error("Game.LoadLevel: the level progression gives no level for level {}", number);
        return;
    }
    Log::Message("Game: loading level {} ({})", number, chosen->Name());
    LoadLevel(*chosen, autoUnload, std::move(callback));
}

void Game::UnloadLevel(std::function<void()> callback) {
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
