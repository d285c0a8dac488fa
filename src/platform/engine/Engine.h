#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace Platform {

class Component;
class GameObject;

/// Points in the frame where systems outside the object model (input, physics,
/// tweens, animation, the camera rig, rendering) run. See Engine::Frame for the
/// whole order.
enum class EngineStage {
    Input,       ///< start of the frame, before fixed steps: touches and backend events
    FixedStep,   ///< inside each fixed step, after FixedUpdate: physics
    AfterUpdate, ///< after Update and frame routines: tweens
    Animation,   ///< after tweens: animators, then their IK pass
    AfterLate,   ///< after LateUpdate and late routines: camera rig
    Render,      ///< drawing
    EndOfFrame,  ///< after rendering, before destroyed objects are swept
};

/// The order of every built-in stage hook, in one place so the frame can be read top-down.
/// Lower runs first within a stage; game code that adds a hook picks an order relative to these.
namespace HookOrder {
inline constexpr int TweenFrameCounter = -10000; ///< Input: counts frames for the tweens
inline constexpr int InputTouches = -1000;       ///< Input: builds the frame's touch list
inline constexpr int CanvasPointers = -900;      ///< Input: raycasts touches into the canvas
inline constexpr int PhysicsStep = 0;            ///< FixedStep: steps the collision world
inline constexpr int Tweens = 0;                 ///< AfterUpdate: advances every tween
inline constexpr int Animators = 0;              ///< Animation: timelines, animators, IK, particles
inline constexpr int CharacterPoses = 500;       ///< Animation: poses characters from animators
inline constexpr int CameraRig = 0;              ///< AfterLate: brains pick and pose cameras
inline constexpr int CameraShakes = 100;         ///< AfterLate: shakes composed into the view
inline constexpr int Visibility = 0;             ///< Render: visibility callbacks (also headless)
inline constexpr int Draw = 0;                   ///< Render: draws the frame
inline constexpr int Audio = 0;                  ///< EndOfFrame: advances the voices
} // namespace HookOrder

class Engine;

/// Owns one stage hook: the hook is removed when the handle is destroyed, reset or moved over.
/// Move-only. A handle must not outlive the engine that made it.
class [[nodiscard]] HookHandle {
public:
    HookHandle() = default;
    HookHandle(Engine& engine, std::uint64_t id) : engine(&engine), id(id) {}
    HookHandle(HookHandle&& other) noexcept : engine(other.engine), id(other.id) { other.Release(); }
    HookHandle& operator=(HookHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            engine = other.engine;
            id = other.id;
            other.Release();
        }
        return *this;
    }
    HookHandle(const HookHandle&) = delete;
    HookHandle& operator=(const HookHandle&) = delete;
    ~HookHandle() { Reset(); }

    /// Removes the hook now (safe while its stage runs: it is not called again).
    void Reset();
    explicit operator bool() const { return engine != nullptr; }

private:
    void Release() {
        engine = nullptr;
        id = 0;
    }
    Engine* engine = nullptr;
    std::uint64_t id = 0;
};

/// A per-engine service created on first use with Engine::Get<T>() (T has a
/// constructor taking Engine&). Destroyed with the engine, after every object,
/// in reverse creation order.
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
};

struct EngineConfig {
    std::string contentPath; ///< content root; empty: the repository's content/
    std::string dataPath;    ///< persistent data directory; empty: $GRAVIK_DATA_DIR
                             ///< or XDG data home
    std::uint32_t seed = 12345;
    bool developmentBuild = true;
    /// Keep preferences in memory only (tests that do not care about files).
    bool volatilePrefs = false;
    /// Open the sound device at start-up (a windowed run of the application); otherwise the
    /// audio service plays on a silent output that only records.
    bool openAudioDevice = false;
    /// A scripted-input file to play from the first frame (the application's --input-script).
    std::string inputScript;
    /// Nobody watches this run (the application headless, bench_bot): without a GPU the frame does
    /// only the work that can change what happens. Visibility is worked out only for renderers
    /// whose object has a component told of it (the others read as unseen), characters are not
    /// posed, animators keep their states and clocks but work out no pose and run no IK pass, and
    /// particle effects emit and move no particles.
    /// Off, a headless engine does all of it as a window would (tests look at poses).
    bool outcomeOnly = false;
};

/// Owns every object, scene, asset and per-engine service, and runs the frame.
/// One engine is current at a time (the last one constructed and still alive);
/// the static façades (Time, Screen, Random, Prefs, Resources, Application)
/// read it.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts that one exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// One frame of `realDelta` seconds:
    /// 1. pending additive scene loads complete; Input stage;
    /// 2. pending Starts; fixed steps while the accumulator holds a step (each:
    /// pending Starts,
    ///    FixedUpdate in order, FixedStep stage, fixed routines);
    /// 3. pending Starts, Update in order, frame routines, AfterUpdate and
    /// Animation stages;
    /// 4. LateUpdate in order, late routines, AfterLate, Render and EndOfFrame
    /// stages;
    /// 5. objects destroyed during the frame are swept.
    void Frame(float realDelta);
    /// Frames of a fixed delta (headless runs).
    void RunFrames(int count, float delta = 1.0f / 60.0f);
    /// Runs OnApplicationQuit on every component (once).
    void NotifyQuit();
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }
    /// A content or output error the run cannot recover from (a level scene that did not load, a
    /// requested screenshot not written): the caller has logged its one line; the application's
    /// loop stops after this frame and it exits with code 2. The first reason is kept.
    void MarkRunFailed(std::string reason);
    bool RunFailed() const { return !runFailure.empty(); }
    const std::string& RunFailure() const { return runFailure; }
    bool Focused() const { return focused; }
    /// Raises OnApplicationFocus / OnApplicationPause on every component.
    void SetFocused(bool value);

    TimeState& TimeData() { return time; }
    SceneManager& Scenes() { return *scenes; }
    RoutineScheduler& Routines() { return *routines; }
    RandomGenerator& Rng() { return rng; }
    Preferences& Prefs() { return *prefs; }
    ScreenState& ScreenData() { return screen; }
    AssetDatabase& Assets() { return *assets; }
    const EngineConfig& Config() const { return config; }
    const std::string& ContentPath() const { return config.contentPath; }
    const std::string& DataPath() const { return config.dataPath; }

    /// The per-engine service of type T, created on first request.
    template <class T> T& Get() {
        // Hot: asked for many times a frame. A slot per type spares hashing the type's name.
        const std::size_t slot = SubsystemSlot<T>();
        if (slot < subsystemBySlot.size() && subsystemBySlot[slot])
            return static_cast<T&>(*subsystemBySlot[slot]);
        auto it = subsystemIndex.find(std::type_index(typeid(T)));
        if (it != subsystemIndex.end()) return static_cast<T&>(*subsystems[it->second]);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        subsystemIndex.emplace(std::type_index(typeid(T)), subsystems.size());
        subsystems.push_back(std::move(created));
        if (subsystemBySlot.size() <= slot) subsystemBySlot.resize(slot + 1, nullptr);
        subsystemBySlot[slot] = &ref;
        return ref;
    }
    template <class T> T* TryGet() {
        const std::size_t slot = SubsystemSlot<T>();
        if (slot < subsystemBySlot.size() && subsystemBySlot[slot])
            return static_cast<T*>(subsystemBySlot[slot]);
        auto it = subsystemIndex.find(std::type_index(typeid(T)));
        return it == subsystemIndex.end() ? nullptr : static_cast<T*>(subsystems[it->second].get());
    }

    using HookId = std::uint64_t;
    /// Runs `fn` at `stage` every frame (every fixed step for FixedStep), lower `order` first,
    /// equal orders in the order they were added (see HookOrder for the built-in ones). A hook
    /// added while its stage runs is first called at the stage's next run; a hook removed while
    /// its stage runs is not called again, and the other hooks of the stage still run once.
    /// The hook lives as long as the returned handle.
    [[nodiscard]] HookHandle AddHook(EngineStage stage, int order, std::function<void()> fn);
    /// Removes a hook by id (what HookHandle does); unknown ids are ignored.
    void RemoveHook(HookId id);

    /// Every live object, including inactive ones and prefab templates.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    /// Active components of type T in loaded scenes (inactive too with
    /// `includeInactive`), in scene then hierarchy order. Prefab templates are
    /// never found.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;

    /// Called by GameObject and Component; not for game code.
    void RegisterComponent(Component& c);
    void QueueStart(Component& c);
    void QueueDestroy(Object& o);
    void DestroyNow(Object& o);
    GameObject& NewObject(std::string name);
    bool InWalk() const { return walkDepth > 0; }
    /// Changes whenever a component told of visibility (OnBecameVisible/OnBecameInvisible) is added
    /// to or removed from an object: the render system then works out again which renderers it
    /// must cull in a run nobody watches.
    std::uint64_t VisibilityListenersEpoch() const { return visibilityListenersEpoch; }

private:
    struct Tick {
        Component* component;
        ObjectId id;
        int order;
        std::uint64_t serial;
    };
    struct TickList {
        std::vector<Tick> ticks;
        std::vector<Tick> pending;
        bool holes = false;
    };
    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    struct HookList {
        std::vector<Hook> hooks;
        std::vector<Hook> pending; ///< added while the stage ran; merged after it
        int running = 0;
        bool holes = false; ///< removed entries left in `hooks` while the stage ran
    };
    void MergePendingHooks(HookList& list);
    void Walk(TickList& list, void (Component::*hook)());
    void MergePending(TickList& list);
    void RunStarts();
    void RunStage(EngineStage stage);
    void SweepDestroyed();
    void DestroyGameObject(GameObject& go);
    void MarkTreeDestroying(GameObject& root);
    void DestroyComponent(Component& c);
    void FreeTree(GameObject& go);
    void ForEachComponent(const std::function<void(Component&)>& fn);
    template <class T>
    void CollectScene(const Scene& s, std::vector<T*>& out, bool includeInactive, bool first) const;

    EngineConfig config;
    Engine* previous = nullptr;
    TimeState* previousTime = nullptr;
    TimeState time;
    ScreenState screen;
    RandomGenerator rng;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<RoutineScheduler> routines;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::unique_ptr<EngineSubsystem>> subsystems;
    std::unordered_map<std::type_index, std::size_t> subsystemIndex;
    // The same subsystems by a per-type slot number (null where none was made); emptied before
    // the subsystems are destroyed.
    std::vector<EngineSubsystem*> subsystemBySlot;
    static std::size_t NextSubsystemSlot();
    template <class T> static std::size_t SubsystemSlot() {
        static const std::size_t slot = NextSubsystemSlot();
        return slot;
    }
    TickList fixedList, updateList, lateList;
    std::vector<ObjectId> startQueue;
    std::vector<ObjectId> destroyQueue;
    std::vector<HookList> hooks;
    HookId nextHook = 1;
    std::uint64_t nextSerial = 1;
    int walkDepth = 0;
    std::uint64_t visibilityListenersEpoch = 0;
    bool quitRequested = false;
    std::string runFailure;
    bool quitNotified = false;
    bool focused = true;
    bool shuttingDown = false;
};

template <class T>
void Engine::CollectScene(const Scene& s, std::vector<T*>& out, bool includeInactive, bool first) const {
    for (GameObject* root : s.Roots()) {
        std::size_t before = out.size();
        root->GetComponentsInChildren<T>(out, includeInactive);
        if (first && out.size() > before) return;
    }
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (auto& s : scenes->Scenes()) {
        CollectScene(*s, found, includeInactive, true);
        for (T* t : found)
            if (!t->IsDestroying()) return t;
        found.clear();
    }
    return nullptr;
}

template <class T> void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (auto& s : scenes->Scenes()) CollectScene(*s, out, includeInactive, false);
    std::erase_if(out, [](T* t) { return t->IsDestroying(); });
}

/// Shorthands on the current engine.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    Engine::Current().FindObjectsOfType<T>(out, includeInactive);
}

} // namespace Platform
