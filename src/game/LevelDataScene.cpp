#include "game/LevelDataScene.h"

#include "core/TaskQueue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels::LevelScenes {

GRAVIK_REGISTER(LevelDataScene)

using Platform::Log;

namespace {
// Whether a woken level component of `scene` took `data` as its level data (it reports in on
// its first frame); one that did not wake never will.
bool HoldsLevelOf(const Platform::Scene& scene, const LevelData& data) {
    std::vector<Level*> levels;
    for (Platform::GameObject* root : scene.Roots()) root->GetComponentsInChildren(levels);
    for (Level* level : levels)
        if (level->GetLevelData() == &data) return true;
    return false;
}
} // namespace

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
        Platform::Engine::Current().Scenes().LoadSceneAdditiveAsync(name, [self,
                                                                           name](Platform::Scene* scene) {
            if (!self) return;
            if (!scene) {
                // The scene loader has named the file and the fault; this is its consequence.
                Log::Debug("Level: the level scene \"{}\" could not be loaded; the level will not start",
                           name);
                self->SetLoadFailed();
                return;
            }
            if (!self->GetLevel() && !HoldsLevelOf(*scene, *self)) {
                Log::Error("Level: the level scene \"{}\" holds no active level component; the level will "
                           "not start",
                           name);
                self->SetLoadFailed();
            }
        });
    });
    loadQueue->AddWaitCondition(
        [self] { return self && (self->GetLevel() != nullptr || self->LoadFailed()); });
    loadQueue->AddWait(settleSeconds);
    loadQueue->AddTask([self, callback = std::move(callback)] {
        if (!self) {
            Log::Warning("Level: a level's data was dropped while the level was loading; its load callback "
                         "is dropped");
            return;
        }
        if (!self->LoadFailed())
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
