/*
 * Merges a freshly loaded level scene into the running game's scene, under the level's own object.
 * The content moves first, then editor-only objects are destroyed, then the emptied scene is
 * unloaded, and last the completion callback is handed to the level data or run directly.
 */
#include "game/LevelScene.h"

#include <vector>

#include "game/Game.h"
#include "game/LevelDataScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels::LevelScenes {

GRAVIK_REGISTER(LevelScene)

using Platform::GameObject;
using Platform::Log;

namespace {
constexpr const char* editorTag = "LevelSceneEditor";

// Lists parents before their descendants and keeps descending below a tagged object, so nested
// tagged objects are listed too.
void CollectTagged(GameObject& go, std::vector<GameObject*>& out) {
    if (go.CompareTag(editorTag)) out.push_back(&go);
    for (Platform::Transform* child : go.GetTransform().Children())
        CollectTagged(child->GetGameObject(), out);
}
} // namespace

void SettleLevelScene(Level& level, std::function<void()> onLoaded) {
    GameObject& root = level.GetGameObject();
    Platform::Scene* levelScene = root.GetScene();
    auto& scenes = Platform::Engine::Current().Scenes();
    Games::Game* game = Games::Game::Instance();
    Platform::Scene* gameScene = game ? game->GetScene() : nullptr;
    if (gameScene && levelScene && gameScene != levelScene) {
        scenes.MoveGameObjectToScene(root, *gameScene);
        // The level's object has already left, so it is not parented to itself; the copied list
        // stays valid while the moves empty the scene.
        for (GameObject* other : std::vector<GameObject*>(levelScene->Roots())) {
            scenes.MoveGameObjectToScene(*other, *gameScene);
            other->GetTransform().SetParent(&root.GetTransform(), true);
        }
    }
    // Editing helpers never reach a running level, inactive ones included.
    std::vector<GameObject*> tagged;
    CollectTagged(root, tagged);
    // Backwards, a tagged child goes before its tagged parent, so no pointer is used after its
    // ancestor was destroyed.
    for (auto it = tagged.rbegin(); it != tagged.rend(); ++it) Platform::Destroy(**it);
    if (gameScene && levelScene && gameScene != levelScene && levelScene != &scenes.PersistentScene())
        scenes.UnloadScene(*levelScene);

    if (auto* data = dynamic_cast<LevelDataScene*>(level.GetLevelData())) {
        data->LevelSceneLoaded(level, std::move(onLoaded));
        return;
    }
    Log::Warning("Level {}: no level data (the scene was opened on its own); starting it as it is",
                 root.Name());
    if (onLoaded) onLoaded();
}

} // namespace NimbGame::Levels::LevelScenes
