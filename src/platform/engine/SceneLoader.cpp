/*
 * Lets scene data start a scene change: Load checks that the name resolves to a path, then asks
 * the SceneManager for an asynchronous load.
 */
#include "platform/engine/SceneLoader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(SceneLoader)

namespace {
// The comma expression makes the registration run while statics are initialised; the bool exists
// only to hold its result.
const bool registered = (SceneMethods::Register<SceneLoader>("Load", [](SceneLoader& s) { s.Load(); }), true);
}

void SceneLoader::Load() {
    SceneManager& scenes = Engine::Current().Scenes();
    if (scenes.ResolveScenePath(scene).empty()) {
        Log::Error("SceneLoader: no scene named \"{}\"", scene);
        return;
    }
    Log::Message("Loading the scene {}", scene);
    scenes.LoadSceneAsync(scene);
}

} // namespace Platform
