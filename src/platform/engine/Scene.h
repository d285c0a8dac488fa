#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

class GameObject;
class Engine;

/// A set of root objects loaded together. Children belong to their root's
/// scene.
class Scene {
public:
    const std::string& Name() const { return name; }
    /// Content-relative file the scene was loaded from; empty for scenes made in
    /// code.
    const std::string& Path() const { return path; }
    int Handle() const { return handle; }
    bool IsLoaded() const { return loaded; }
    int RootCount() const { return static_cast<int>(roots.size()); }
    const std::vector<GameObject*>& Roots() const { return roots; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend class ObjectBuilder;
    void RemoveRoot(GameObject* object);

    std::string name;
    std::string path;
    int handle = 0;
    bool loaded = false;
    bool runtime = true; ///< false for prefab storage: never woken, never found
    std::vector<GameObject*> roots;
};

/// Loads, unloads and lists scenes. New objects go to the active scene.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Empty scene made in code.
    Scene& CreateScene(std::string name);
    /// Unloads every scene but the persistent one, then loads `nameOrPath` now
    /// and makes it active. False (and one error line) when the file is missing
    /// or malformed; the current scenes are unloaded only when the new one
    /// loaded.
    bool LoadScene(std::string_view nameOrPath);
    /// Single load asked for during a frame (a button's click, an event): the scenes stay as they
    /// are until the start of the next frame (the coming one when called between frames), when
    /// LoadScene runs and `onLoaded` gets the new scene (null on failure, the old scenes kept). The
    /// object that asked is never destroyed under its own call. A second ask before then replaces
    /// the first.
    void LoadSceneAsync(std::string_view nameOrPath, std::function<void(Scene*)> onLoaded = {});
    /// Additive load: the file is read and its objects wake at the start of a
    /// later frame, then `onLoaded` runs with the new scene (null on failure,
    /// after one error line).
    void LoadSceneAdditiveAsync(std::string_view nameOrPath, std::function<void(Scene*)> onLoaded = {});
    /// Additive load now; null on failure.
    Scene* LoadSceneAdditive(std::string_view nameOrPath);
    /// Destroys every object left in the scene (at once) and forgets it. The
    /// persistent scene cannot be unloaded.
    void UnloadScene(Scene& scene);
    /// Moves a root object (a child is first made a root) into `scene`.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);

    Scene& ActiveScene() const { return *active; }
    void SetActiveScene(Scene& scene);
    /// The scene of objects that survive scene loads.
    Scene& PersistentScene() const { return *persistent; }
    /// Hidden storage of prefab templates: never woken, never found by searches.
    Scene& PrefabScene() const { return *prefabs; }
    int SceneCount() const { return static_cast<int>(scenes.size()); }
    /// Loaded scenes in load order (the persistent scene first, prefab storage
    /// excluded).
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
    Scene* FindScene(std::string_view name) const;
    /// Resolves "Game" to "scenes/Game.scene.json" (then
    /// "levels/Game.scene.json"); a name with a
    /// '/' or ending in ".json" is taken as a content-relative path. Empty when
    /// nothing exists.
    std::string ResolveScenePath(std::string_view nameOrPath) const;

    /// Raised after a scene finished loading and its objects woke.
    Event<Scene&> sceneLoaded;
    /// Raised just before a scene's objects are destroyed.
    Event<Scene&> sceneUnloading;

    /// Called by the engine at the start of each frame: completes pending
    /// loads (single and additive).
    void ProcessPending();

private:
    Scene* LoadInto(std::string_view nameOrPath, bool makeActive);

    Engine& engine;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> prefabStorage;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    Scene* prefabs = nullptr;
    int nextHandle = 1;
    struct Pending {
        std::string path;
        std::function<void(Scene*)> onLoaded;
        std::uint64_t readyFrame;
        bool single = false;
    };
    std::vector<Pending> pending;
};

} // namespace Platform
