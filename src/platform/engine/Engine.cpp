/*
 * Runs a game frame by frame: it starts components, calls their update hooks in a fixed order,
 * runs the stage callbacks between them and frees what was destroyed. A new component is
 * registered into the tick lists and queued for its start; Frame drains that queue before a walk
 * calls its hooks. Lists that callbacks could change in mid-loop are protected in one way
 * throughout: additions wait aside, removals are flagged or resolved by id, and the merge comes
 * once the loop is over. Queued destruction likewise only marks objects until the sweep at the end
 * of the frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/Assert.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {
// The constructor saves the old value and the destructor puts it back, so nested engines must be
// destroyed in reverse order of construction.
Engine* current = nullptr;
// Slack for rounding in the fixed-step accumulator: with a step of 0.02, an accumulator of
// 0.0199999999995 still counts as a full step.
constexpr double stepEpsilon = 1e-9;
} // namespace

// The seed is read from `config`, not `cfg`, which has been moved from by then; this relies on
// `config` being declared before `rng`.
Engine::Engine(EngineConfig cfg) : config(std::move(cfg)), rng(config.seed) {
    previous = current;
    current = this;
    previousTime = TimeState::active;
    TimeState::active = &time;
    if (config.contentPath.empty()) config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
    if (config.dataPath.empty()) config.dataPath = Files::DefaultDataDirectory();
    // One list per stage, indexed by the enum value, so EndOfFrame must stay the last stage. The
    // vector is not resized afterwards, because RunStage holds a reference into it while callbacks
    // run.
    hooks.resize(static_cast<std::size_t>(EngineStage::EndOfFrame) + 1);
    std::string prefsPath;
    if (!config.volatilePrefs) {
        Files::EnsureDirectory(config.dataPath);
        prefsPath = Files::Join(config.dataPath, "prefs.json");
    }
    prefs = std::make_unique<Preferences>(prefsPath);
    routines = std::make_unique<RoutineScheduler>(*this);
    assets = std::make_unique<AssetDatabase>(*this);
    scenes = std::make_unique<SceneManager>(*this);
}

// The counter is shared by all engines, and a type keeps its number for the whole process. If A
// took 0 and B took 1, an engine that asks only for B gets a two-entry table with null at 0.
std::size_t Engine::NextSubsystemSlot() {
    static std::size_t next = 0;
    return next++;
}

Engine::~Engine() {
    shuttingDown = true;
    // Objects first (their OnDisable / OnDestroy may still use services), then
    // assets and the per-engine services, newest first.
    for (auto it = scenes->Scenes().rbegin(); it != scenes->Scenes().rend(); ++it) {
        // A copy, since destroying a root detaches it from its scene.
        std::vector<GameObject*> roots = (*it)->Roots();
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) DestroyNow(**r);
    }
    // Takes what no scene held, such as prefab templates, and anything the callbacks above
    // created. Starting from the root frees a whole tree at once instead of pulling a child out of
    // it.
    while (!objects.empty()) {
        GameObject& go = *objects.back();
        DestroyNow(go.GetTransform().Root().GetGameObject());
    }
    assets->UnloadAll();
    subsystemBySlot.clear();
    while (!subsystems.empty()) subsystems.pop_back();
    // Must come after the objects are gone: freeing them calls StopOwner on the scheduler.
    routines.reset();
    scenes.reset();
    assets.reset();
    current = previous;
    TimeState::active = previousTime;
}

// Needs a live engine; code that may run without one uses CurrentOrNull.
Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}
Engine* Engine::CurrentOrNull() {
    return current;
}

// Every object gets its Transform here as the first component. It is marked awake directly and
// bypasses RegisterComponent, so it enters no tick list. `storeIndex` lets FreeTree find the
// object without a search.
GameObject& Engine::NewObject(std::string name) {
    auto go = std::make_unique<GameObject>();
    GameObject& ref = *go;
    ref.SetName(std::move(name));
    ref.storeIndex = objects.size();
    objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    t->owner = &ref;
    t->serial = nextSerial++;
    ref.transform = t.get();
    t->awake = true;
    ref.components.push_back(std::move(t));
    return ref;
}

void Engine::RegisterComponent(Component& c) {
    c.serial = nextSerial++;
    const TypeInfo& type = c.GetType();
    // The id is kept beside the pointer so that Walk can tell whether the component still exists
    // before touching it.
    Tick tick{&c, c.Id(), type.executionOrder, c.serial};
    if (type.hooks.fixedUpdate) fixedList.pending.push_back(tick);
    if (type.hooks.update) updateList.pending.push_back(tick);
    if (type.hooks.lateUpdate) lateList.pending.push_back(tick);
    if (type.hooks.visibility) ++visibilityListenersEpoch;
}

// The flag prevents a double entry when a component is activated repeatedly before its start. Ids
// are queued, not pointers, because the component may be freed while it waits.
void Engine::QueueStart(Component& c) {
    if (c.startQueued) return;
    c.startQueued = true;
    startQueue.push_back(c.Id());
}

void Engine::MergePending(TickList& list) {
    if (!GRAVIK_ASSERT(walkDepth == 0, "component lists change only between walks")) return;
    // Freed components leave their ticks behind; they are dropped here, where no walk is indexing
    // the list.
    if (list.holes) {
        std::erase_if(list.ticks, [](const Tick& t) { return !Object::Resolve(t.id); });
        list.holes = false;
    }
    if (list.pending.empty()) return;
    // Execution order first, then creation: order -10 with serial 7 runs before order 0 with
    // serial 3, which runs before order 0 with serial 5.
    auto less = [](const Tick& a, const Tick& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    };
    std::erase_if(list.pending, [](const Tick& t) { return !Object::Resolve(t.id); });
    std::sort(list.pending.begin(), list.pending.end(), less);
    std::size_t mid = list.ticks.size();
    list.ticks.insert(list.ticks.end(), list.pending.begin(), list.pending.end());
    // Both halves are already sorted, so merging them avoids sorting the whole list again whenever
    // a component is added.
    std::inplace_merge(list.ticks.begin(), list.ticks.begin() + static_cast<std::ptrdiff_t>(mid),
                       list.ticks.end(), less);
    list.pending.clear();
}

void Engine::Walk(TickList& list, void (Component::*hook)()) {
    MergePending(list);
    ++walkDepth;
    // Components added during the walk wait in `pending` until the next walk.
    for (std::size_t i = 0, n = list.ticks.size(); i < n; ++i) {
        const Tick& t = list.ticks[i];
        // An earlier hook in this walk may have freed the component, so the id is checked before
        // the pointer is dereferenced.
        if (Object::Resolve(t.id) != t.component) {
            list.holes = true;
            continue;
        }
        Component& c = *t.component;
        // A component enabled during the walk but not yet started is passed over; RunStarts must
        // reach it first.
        if (c.started && c.enabledCalled && !c.IsDestroying()) (c.*hook)();
    }
    --walkDepth;
}

void Engine::RunStarts() {
    // Starts queued by a Start run in the same pass (components made in Start).
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = static_cast<Component*>(Object::Resolve(startQueue[i]));
        if (!c) continue;
        // Cleared even when the component turns out to be inactive: its entry is dropped, and
        // QueueStart must be able to accept it again later.
        c->startQueued = false;
        if (c->started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that gets its own component queued again does not run
        // twice.
        c->started = true;
        c->Start();
    }
    startQueue.clear();
}

void Engine::RunStage(EngineStage stage) {
    HookList& list = hooks[static_cast<std::size_t>(stage)];
    ++list.running;
    // Indexing, not iterators: hooks added now go to `pending`, so `hooks` never reallocates
    // during the walk, and a removed hook is only flagged until the walk ends.
    for (std::size_t i = 0; i < list.hooks.size(); ++i)
        if (!list.hooks[i].removed) list.hooks[i].fn();
    // A count rather than a flag: if a callback runs the same stage again, only the outermost run
    // may merge, as the outer loop is still indexing the list.
    if (--list.running == 0) MergePendingHooks(list);
}

void Engine::MergePendingHooks(HookList& list) {
    if (list.holes) {
        std::erase_if(list.hooks, [](const Hook& h) { return h.removed; });
        list.holes = false;
    }
    for (Hook& h : list.pending) {
        if (h.removed) continue;
        // Inserts behind equal orders, which keeps them in the order they were added: a new 0
        // joining -10, 0, 0, 5 lands at index 3.
        auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), h.order,
                                   [](int o, const Hook& x) { return o < x.order; });
        list.hooks.insert(at, std::move(h));
    }
    list.pending.clear();
}

HookHandle Engine::AddHook(EngineStage stage, int order, std::function<void()> fn) {
    HookList& list = hooks[static_cast<std::size_t>(stage)];
    HookId id = nextHook++;
    Hook hook{id, order, std::move(fn)};
    if (list.running > 0) {
        list.pending.push_back(std::move(hook));
    } else {
        auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), order,
                                   [](int o, const Hook& h) { return o < h.order; });
        list.hooks.insert(at, std::move(hook));
    }
    return HookHandle(*this, id);
}

// Ids are unique across stages, so the first match in a live list ends the search. A hook still
// pending is only flagged, and the merge then discards it.
void Engine::RemoveHook(HookId id) {
    for (HookList& list : hooks) {
        for (Hook& h : list.pending)
            if (h.id == id) h.removed = true;
        for (Hook& h : list.hooks) {
            if (h.id != id || h.removed) continue;
            if (list.running > 0) {
                // Keep the callable alive: it may be the one running now.
                h.removed = true;
                list.holes = true;
            } else {
                std::erase_if(list.hooks, [&](const Hook& x) { return x.id == id; });
            }
            return;
        }
    }
}

// Releasing afterwards makes a second Reset, or the destructor, do nothing.
void HookHandle::Reset() {
    if (engine) engine->RemoveHook(id);
    Release();
}

void Engine::Frame(float realDelta) {
    if (!GRAVIK_ASSERT(!time.inFrame, "a frame cannot run inside another frame")) return;
    // A negative, infinite or NaN delta becomes a frame of zero length. NaN passes the first
    // comparison, hence the second test.
    if (realDelta < 0 || !std::isfinite(realDelta)) realDelta = 0;
    time.realtime += realDelta;
    // Only `realtime` sees the full delta. With a maximum of 0.1 and a time scale of 0.5, a 2
    // second stall adds 2 to `realtime`, 0.1 to the unscaled time and 0.05 to the game time.
    time.unscaledDeltaTime = std::min(realDelta, time.maximumDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.unscaledTime += time.unscaledDeltaTime;
    time.time += time.deltaTime;
    time.inFrame = true;

    scenes->ProcessPending();
    RunStage(EngineStage::Input);
    RunStarts();

    time.accumulator += static_cast<double>(time.deltaTime);
    const double step = time.fixedDeltaTime;
    // A step of zero or less would never drain the accumulator, so no fixed steps run then.
    if (step > 0) {
        while (time.accumulator + stepEpsilon >= step) {
            // The remainder carries over: 0.05 with a step of 0.02 gives two steps and leaves 0.01
            // for the next frame. The clamp removes the tiny negative that the epsilon can let
            // through.
            time.accumulator = std::max(0.0, time.accumulator - step);
            time.fixedTime += step;
            ++time.fixedStepCount;
            time.inFixedStep = true;
            // Repeated in each step so that components created by the previous step start before
            // their first FixedUpdate.
            RunStarts();
            Walk(fixedList, &Component::FixedUpdate);
            RunStage(EngineStage::FixedStep);
            routines->Resume(RoutineStage::Fixed);
            time.inFixedStep = false;
        }
    }

    RunStarts();
    Walk(updateList, &Component::Update);
    routines->Resume(RoutineStage::Frame);
    RunStage(EngineStage::AfterUpdate);
    RunStage(EngineStage::Animation);
    Walk(lateList, &Component::LateUpdate);
    routines->Resume(RoutineStage::Late);
    RunStage(EngineStage::AfterLate);
    RunStage(EngineStage::Render);
    RunStage(EngineStage::EndOfFrame);
    // Objects queued for destruction stay allocated up to here, so pointers to them hold through
    // the stages above.
    SweepDestroyed();
    time.inFrame = false;
    ++time.frameCount;
}

void Engine::RunFrames(int count, float delta) {
    for (int i = 0; i < count && !quitRequested; ++i) Frame(delta);
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
    // Callbacks may create or destroy objects, which would break a direct loop over the store.
    // Components added meanwhile are not visited, and freed ones no longer resolve.
    std::vector<ObjectId> ids;
    for (auto& go : objects)
        for (auto& c : go->components) ids.push_back(c->Id());
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id))) fn(*c);
}

void Engine::MarkRunFailed(std::string reason) {
    // RunFailed tests for a non-empty reason, so an empty one would go unnoticed.
    if (reason.empty()) reason = "run failed";
    if (runFailure.empty()) runFailure = std::move(reason);
}

void Engine::NotifyQuit() {
    if (quitNotified) return;
    // Set before the callbacks, so one that calls NotifyQuit again does not start a second round.
    quitNotified = true;
    ForEachComponent([](Component& c) {
        if (c.IsAwake() && c.GetGameObject().GetScene() && c.GetGameObject().GetScene()->runtime)
            c.OnApplicationQuit();
    });
}

void Engine::SetFocused(bool value) {
    if (focused == value) return;
    focused = value;
    ForEachComponent([&](Component& c) {
        if (!c.IsAwake()) return;
        c.OnApplicationFocus(value);
        c.OnApplicationPause(!value);
    });
}

void Engine::MarkTreeDestroying(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->MarkDestroying();
        for (auto& c : g->components) c->MarkDestroying();
        for (Transform* t : g->transform->Children()) stack.push_back(&t->GetGameObject());
    }
}

// Only marks and queues; OnDisable and OnDestroy wait for the sweep. A child of an object already
// queued carries the mark too and needs no entry of its own.
void Engine::QueueDestroy(Object& o) {
    if (o.IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(&o)) {
        // The whole subtree counts as destroyed from now on.
        MarkTreeDestroying(*go);
    } else {
        o.MarkDestroying();
    }
    destroyQueue.push_back(o.Id());
}

void Engine::SweepDestroyed() {
    // Destroying may queue more (OnDestroy destroying others): sweep until empty.
    while (!destroyQueue.empty()) {
        std::vector<ObjectId> queue;
        // Swapped out so that callbacks queueing more do not grow the vector being looped over. An
        // id that no longer resolves was freed earlier, for example along with its parent.
        queue.swap(destroyQueue);
        for (ObjectId id : queue)
            if (Object* o = Object::Resolve(id)) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Object& o) {
    if (auto* go = dynamic_cast<GameObject*>(&o)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&o)) {
        // A Transform goes only with its object, so a request to destroy it alone is ignored.
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponent(*c);
    } else {
        Log::Error("Destroy: '{}' is an asset; assets are unloaded with the asset "
                   "database",
                   o.Name());
    }
}

void Engine::DestroyComponent(Component& c) {
    GameObject& go = *c.owner;
    c.MarkDestroying();
    if (c.enabledCalled) {
        // Cleared before the call so that OnDisable cannot be run a second time from inside
        // itself.
        c.enabledCalled = false;
        c.OnDisable();
    }
    if (c.awake) c.OnDestroy();
    routines->StopOwner(&c);
    auto it =
        std::find_if(go.components.begin(), go.components.end(), [&](auto& p) { return p.get() == &c; });
    if (it != go.components.end()) {
        fixedList.holes = updateList.holes = lateList.holes = true;
        // Read before the erase below, which frees the component.
        if (c.GetType().hooks.visibility) ++visibilityListenersEpoch;
        go.components.erase(it);
    }
}

void Engine::DestroyGameObject(GameObject& go) {
    if (!Object::Resolve(go.Id())) return;
    ObjectId id = go.Id();
    // Mark the subtree, run OnDisable children first, then OnDestroy children first.
    MarkTreeDestroying(go);
    if (go.activeInHierarchy) go.RefreshActive(false);
    std::function<void(GameObject&)> callDestroy = [&](GameObject& g) {
        std::vector<Transform*> kids = g.transform->Children();
        for (Transform* k : kids) callDestroy(k->GetGameObject());
        for (std::size_t i = g.components.size(); i-- > 0;) {
            Component& c = *g.components[i];
            if (c.awake && &c != g.transform) c.OnDestroy();
        }
    };
    callDestroy(go);
    if (!Object::Resolve(id)) return; // an OnDestroy destroyed it already
    // Unlinks the root from what holds it before the memory goes; FreeTree clears links only
    // inside the tree.
    go.transform->Detach();
    FreeTree(go);
}

void Engine::FreeTree(GameObject& go) {
    std::vector<Transform*> kids = go.transform->children;
    for (Transform* k : kids) FreeTree(k->GetGameObject());
    for (auto& c : go.components) routines->StopOwner(c.get());
    routines->StopOwner(&go);
    fixedList.holes = updateList.holes = lateList.holes = true;
    // Children are freed already; the transform must not touch them.
    go.transform->children.clear();
    go.transform->parent = nullptr;
    std::size_t index = go.storeIndex;
    if (!GRAVIK_ASSERT(index < objects.size() && objects[index].get() == &go,
                       "a freed object must be in the engine's store at its index"))
        return;
    // Fills the gap with the last object to avoid shifting the rest: freeing index 1 of 4 moves
    // the object at 3 to 1 and updates its `storeIndex`. The move assignment already deletes `go`,
    // so it must not be used after this.
    if (index + 1 != objects.size()) {
        objects[index] = std::move(objects.back());
        objects[index]->storeIndex = index;
    }
    objects.pop_back();
}

// Returns the first match in scene, then hierarchy order, leaving out inactive objects and those
// being destroyed. Each call gathers the transforms of the scenes it visits, so the cost grows
// with their size.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& s : scenes->Scenes()) {
        std::vector<Transform*> found;
        for (GameObject* root : s->Roots()) root->GetComponentsInChildren<Transform>(found, false);
        for (Transform* t : found)
            if (t->GetGameObject().CompareTag(tag) && !t->IsDestroying()) return &t->GetGameObject();
    }
    return nullptr;
}

// Same search and cost as FindWithTag, by exact name; with duplicate names the first in hierarchy
// order wins.
GameObject* Engine::Find(std::string_view name) const {
    for (auto& s : scenes->Scenes()) {
        std::vector<Transform*> found;
        for (GameObject* root : s->Roots()) root->GetComponentsInChildren<Transform>(found, false);
        for (Transform* t : found)
            if (t->GetGameObject().Name() == name && !t->IsDestroying()) return &t->GetGameObject();
    }
    return nullptr;
}

} // namespace Platform
