/*
 * Owns the scenes and carries out loading, unloading and moving objects between them. Immediate
 * and queued loads meet in LoadInto(): it resolves the name, builds the objects, unloads the old
 * scenes for a single load, then places the new roots and raises sceneLoaded. Queued requests wait
 * in `pending` until ProcessPending() finds their frame reached. The manager owns its Scene
 * objects, while a scene's `roots` are plain pointers that must agree with each object's own
 * `scene` field.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace Platform {

void Scene::RemoveRoot(GameObject* object) {
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
}

SceneManager::SceneManager(Engine& e) : engine(e) {
    // Must be the first scene created: UnloadScene() relies on it staying at the front of
    // `scenes`. It gets handle 1 and "Untitled" gets 2.
    persistent = &CreateScene("DontDestroyOnLoad");
    // Held outside `scenes`, so FindScene() and the unloading in a single load pass it by.
    prefabStorage = std::make_unique<Scene>();
    prefabStorage->name = "PrefabStorage";
    prefabStorage->runtime = false;
    prefabStorage->loaded = true;
    prefabStorage->handle = -1;
    prefabs = prefabStorage.get();
    active = &CreateScene("Untitled");
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string name) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->handle = nextHandle++;
    s->loaded = true;
    // The reference outlives the move and later growth of `scenes`, since the vector holds
    // pointers and the Scene itself stays put.
    Scene& ref = *s;
    scenes.push_back(std::move(s));
    return ref;
}

Scene* SceneManager::FindScene(std::string_view name) const {
    // Names need not be unique; the earliest scene still in the list wins.
    for (auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (&scene == prefabs) {
        active = &scene; // used internally while building templates
        return;
    }
    active = &scene;
}

std::string SceneManager::ResolveScenePath(std::string_view nameOrPath) const {
    std::string s(nameOrPath);
    if (s.find('/') != std::string::npos || s.ends_with(".json"))
        return engine.Assets().Exists(s) ? s : std::string();
    for (const char* folder : {"scenes/", "levels/"}) {
        std::string candidate = std::string(folder) + s + ".scene.json";
        if (engine.Assets().Exists(candidate)) return candidate;
    }
    return {};
}

Scene* SceneManager::LoadInto(std::string_view nameOrPath, bool makeActive) {
    std::string path = ResolveScenePath(nameOrPath);
    if (path.empty()) {
        Log::Error("LoadScene: no scene named \"{}\" under {}", nameOrPath, engine.ContentPath());
        return nullptr;
    }
    std::vector<GameObject*> roots;
    std::string error;
    // Building comes before any change to the scene list, so a failure here leaves the current
    // scenes as they were.
    if (!SceneFile::Build(engine, path, roots, error)) {
        Log::Error("LoadScene: {}", error);
        return nullptr;
    }
    if (makeActive) {
        // A single load: everything but the persistent scene goes, once the new
        // file is known good.
        std::vector<Scene*> old;
        // Collected first because UnloadScene() erases from `scenes`, which must not happen while
        // iterating over it.
        for (auto& sc : scenes)
            if (sc.get() != persistent) old.push_back(sc.get());
        // Objects made by handlers during the unloading then land in the persistent scene, not in
        // one that is about to go.
        active = persistent;
        for (Scene* sc : old) UnloadScene(*sc);
    }
    // "scenes/Game.scene.json" becomes "Game.scene.json" and then "Game". Without a slash, rfind
    // gives npos, and npos + 1 wraps to 0, which keeps the whole string.
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    Scene& scene = CreateScene(name);
    scene.path = path;
    // A single load makes the new scene active before anything wakes, so objects
    // made in Awake land in it; an additive load leaves the active scene as it
    // is.
    if (makeActive) active = &scene;
    for (GameObject* root : roots) ObjectBuilder::Place(*root, nullptr, &scene);
    sceneLoaded.Invoke(scene);
    return &scene;
}

bool SceneManager::LoadScene(std::string_view nameOrPath) {
    return LoadInto(nameOrPath, true) != nullptr;
}

Scene* SceneManager::LoadSceneAdditive(std::string_view nameOrPath) {
    return LoadInto(nameOrPath, false);
}

void SceneManager::LoadSceneAdditiveAsync(std::string_view nameOrPath, std::function<void(Scene*)> onLoaded) {
    // Completes at the start of the next frame (the coming one when called
    // between frames).
    const TimeState& t = engine.TimeData();
    // Called during frame 10, this waits for frame 11; called between frames with the count at 10,
    // it is ready at the next ProcessPending().
    pending.push_back({std::string(nameOrPath), std::move(onLoaded), t.frameCount + (t.inFrame ? 1 : 0)});
}

void SceneManager::LoadSceneAsync(std::string_view nameOrPath, std::function<void(Scene*)> onLoaded) {
    const TimeState& t = engine.TimeData();
    // Only an earlier single load is dropped, and its callback never runs; queued additive loads
    // stay.
    std::erase_if(pending, [](const Pending& p) { return p.single; });
    pending.push_back(
        {std::string(nameOrPath), std::move(onLoaded), t.frameCount + (t.inFrame ? 1 : 0), true});
}

void SceneManager::ProcessPending() {
    if (pending.empty()) return;
    std::vector<Pending> ready;
    // Due requests leave `pending` before any of them runs, so a callback may queue another load
    // without disturbing this pass.
    std::erase_if(pending, [&](Pending& p) {
        if (engine.TimeData().frameCount < p.readyFrame) return false;
        ready.push_back(std::move(p));
        return true;
    });
    for (Pending& p : ready) {
        Scene* s = LoadInto(p.path, p.single);
        if (p.onLoaded) p.onLoaded(s);
    }
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == persistent || &scene == prefabs) {
        Log::Error("UnloadScene: the scene \"{}\" cannot be unloaded", scene.name);
        return;
    }
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    sceneUnloading.Invoke(scene);
    // A copy, because destroying roots can change the scene's own list.
    std::vector<GameObject*> roots = scene.roots;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r)
        if (Object::Resolve((*r)->Id())) engine.DestroyNow(**r);
    // Objects made by OnDestroy handlers land in the active scene; if that is
    // this scene, move on.
    std::unique_ptr<Scene> owned = std::move(*it);
    // The move above left a null slot, which is looked up afresh. `owned` keeps the Scene alive
    // until this function returns; pointers to it are dead after that.
    scenes.erase(std::find(scenes.begin(), scenes.end(), nullptr));
    owned->loaded = false;
    // With the persistent scene, A and B loaded, unloading an active B makes A active; unloading A
    // next leaves only the persistent scene.
    if (active == owned.get()) active = scenes.size() > 1 ? scenes.back().get() : persistent;
    // Iterates over a copy because RemoveRoot() edits the list.
    for (GameObject* late : std::vector<GameObject*>(owned->roots)) {
        // Anything created during the unload moves to the new active scene.
        owned->RemoveRoot(late);
        late->scene = active;
        active->roots.push_back(late);
    }
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    Transform& t = object.GetTransform();
    if (t.Parent()) t.SetParent(nullptr, true);
    Scene* from = object.scene;
    // Read after the detach above, so a child of this same scene has become a root and needs
    // nothing more.
    if (from == &scene) return;
    if (from) from->RemoveRoot(&object);
    object.scene = &scene;
    scene.roots.push_back(&object);
    bool wasActive = object.ActiveInHierarchy();
    // An active object entering a runtime scene skips the refresh; a move into prefab storage
    // always runs it.
    if (!wasActive || !scene.runtime) object.RefreshActive(true);
}

} // namespace Platform
