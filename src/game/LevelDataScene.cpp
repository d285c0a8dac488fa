#include "game/LevelDataScene.h"

#include "core/TaskQueue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels::LevelScenes {

GRAVIK_REGISTER(LevelDataScene)

using Platform::Log;

LevelDataScene::LevelDataScene() = default;

LevelDataScene::~LevelDataScene() {
    if (loadQueue) loadQueue->Destroy();
}

void LevelDataScene::Load(std::function<void()> callback) {
    if (loadQueue) loadQueue->Destroy();
    loadQueue = std::make_unique<NimbKit::TaskQueue>();
    // Every step holds a weak reference: this copy may be dropped while its scene is loading.
    Platform::Ref<LevelDataScene> self(this);
    loadQueue->AddTask([self] {
        if (!self) return;
        std::string name = self->sceneName;
        Platform::Engine::Current().Scenes().LoadSceneAdditiveAsync(name, [name](Platform::Scene* scene) {
            if (!scene)
                Log::Error("Level: the level scene \"{}\" could not be loaded; the level will not start",
                           name);
        });
    });
    loadQueue->AddWaitCondition([self] { return self && self->GetLevel() != nullptr; });
    loadQueue->AddWait(settleSeconds);
    loadQueue->AddTask([self, callback = std::move(callback)] {
        if (!self) return;
        if (auto onLoaded = self->OnLevelSceneLoaded) onLoaded();
        if (callback) callback();
    });
    loadQueue->Start();
}

void LevelDataScene::Unload(std::function<void()> callback) {
    if (Level* level = GetLevel()) Platform::Destroy(level->GetGameObject());
    SetLevel(nullptr);
    if (callback) callback();
}

void LevelDataScene::LevelSceneLoaded(Level& level, std::function<void()> onLoaded) {
    SetLevel(&level);
    level.GetGameObject().SetName(level.GetGameObject().Name() + " - " + sceneName);
    OnLevelSceneLoaded = std::move(onLoaded);
}

} // namespace NimbGame::Levels::LevelScenes
