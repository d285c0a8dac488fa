/*
 * Recycles copies of template objects through static functions working on tables held by the
 * current engine. Take pulls a copy from a template's idle queue, or builds one, and lists it as
 * in use; Destroy finds it in that list and moves it back to the queue, inactive and under the
 * holder. Delayed returns run as routines on the pooler component, and their handles are kept by
 * object id so that a later return can cancel them.
 */
#include "core/ObjectPooler.h"

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns {

GRAVIK_REGISTER(ObjectPooler)

using Platform::GameObject;
using Platform::Log;
using Platform::Ref;

namespace {

ObjectPoolerTables& Tables() {
    return Platform::Engine::Current().Get<ObjectPoolerTables>();
}

ObjectPoolerTables::Entry* Find(const GameObject& original) {
    auto& pools = Tables().pools;
    auto it = pools.find(original.InstanceId());
    return it == pools.end() ? nullptr : &it->second;
}

ObjectPoolerTables::Entry& Ensure(GameObject& original) {
    // After CreatePool the second lookup cannot fail, because an entry now exists under this id.
    if (ObjectPoolerTables::Entry* e = Find(original)) return *e;
    ObjectPooler::CreatePool(original);
    return *Find(original);
}

Platform::Transform& Holder(ObjectPoolerTables::Entry& e, GameObject& original) {
    // The holder is looked up on each use and rebuilt if its object has gone.
    if (Platform::Transform* t = e.poolParent.Get()) return *t;
    GameObject& go = GameObject::Create(original.Name(), &ObjectPooler::Instance().GetTransform());
    e.poolParent = &go.GetTransform();
    return go.GetTransform();
}

void StopDelayed(GameObject& obj) {
    auto& pending = Tables().destroyCoroutineByObject;
    auto it = pending.find(obj.InstanceId());
    if (it == pending.end()) return;
    // Copied out before the erase, which invalidates the iterator.
    Platform::RoutineHandle handle = it->second;
    pending.erase(it);
    // Reads the stored pooler instead of calling Instance(), so cancelling never creates one.
    if (ObjectPooler* pooler = Tables().instance.Get()) pooler->StopRoutine(handle);
}

// The id is passed separately because the object may be gone when the wait ends, and its table
// entry must still be removed.
Platform::Routine DelayedDestroy(Ref<GameObject> obj, std::uint64_t key, float t) {
    co_await Platform::Wait::Seconds(t);
    // Forget the entry first: Destroy stops the pending return of the object, which is us.
    Tables().destroyCoroutineByObject.erase(key);
    if (GameObject* go = obj.Get()) ObjectPooler::Destroy(go);
}

} // namespace

ObjectPooler& ObjectPooler::Instance() {
    ObjectPoolerTables& tables = Tables();
    if (ObjectPooler* live = tables.instance.Get(); live && !live->IsDestroying()) return *live;
    ObjectPooler* found = Platform::FindObjectOfType<ObjectPooler>();
    if (!found) {
        GameObject& go = GameObject::Create("PoolParty (Singleton)");
        found = &go.AddComponent<ObjectPooler>();
        // Applied only to a pooler made here; one found in a scene is left as it is.
        Platform::DontDestroyOnLoad(go);
    }
    tables.instance = found;
    return *found;
}

void ObjectPooler::CreatePool(GameObject& original) {
    auto& pools = Tables().pools;
    if (pools.contains(original.InstanceId())) {
        Log::Error("ObjectPooler: a pool for {} already exists", original.Name());
        return;
    }
    ObjectPoolerTables::Entry& e = pools[original.InstanceId()];
    e.original = &original;
    Holder(e, original);
}

GameObject& ObjectPooler::InstantiateGameObject(GameObject& original) {
    // The reference stays usable if another pool is added meanwhile: unordered_map does not move
    // its elements when it grows.
    ObjectPoolerTables::Entry& e = Ensure(original);
    Platform::Transform& holder = Holder(e, original);
    GameObject& copy = Platform::Instantiate(original, &holder);
    copy.SetActive(false);
    // The new copy is in neither list yet, hence the + 1. The third copy made by SetPoolSize on a
    // new pool sees two idle and names the holder "[3] …".
    int n = static_cast<int>(e.pool.size() + e.inUse.size()) + 1;
    holder.GetGameObject().SetName("[" + std::to_string(n) + "] " + original.Name());
    return copy;
}

void ObjectPooler::SetPoolSize(GameObject& original, int size) {
    ObjectPoolerTables::Entry& e = Ensure(original);
    // Adds to what is there instead of topping up: two calls with 5 on a new pool leave 10 idle
    // copies. A size of 0 or less still creates the pool.
    for (int i = 0; i < size; ++i) {
        GameObject& copy = InstantiateGameObject(original);
        e.pool.push_back(&copy);
    }
}

GameObject& ObjectPooler::Take(GameObject& original, const Platform::Vec3& position,
                               const Platform::Quat& rotation, Platform::Transform* parent) {
    ObjectPoolerTables::Entry& e = Ensure(original);
    GameObject* copy = nullptr;
    // Takes the copy that has been idle longest, dropping references whose object no longer
    // exists.
    while (!copy && !e.pool.empty()) {
        copy = e.pool.front().Get();
        e.pool.pop_front();
    }
    if (!copy) copy = &InstantiateGameObject(original);
    // Listed before activation, so that a callback which returns the copy at once can find it in
    // use.
    e.inUse.push_back(copy);
    Platform::Transform& t = copy->GetTransform();
    t.SetPositionAndRotation(position, rotation);
    t.SetParent(parent, true);
    // Activated last, so code that reacts to it sees the final pose and parent.
    copy->SetActive(true);
    return *copy;
}

void ObjectPooler::Destroy(GameObject* obj) {
    if (!obj) {
        Log::Error("The object you want to destroy is null");
        return;
    }
    // A delayed return left pending could fire after the copy has been handed out again and take
    // it from its new user.
    StopDelayed(*obj);
    // The object carries no link to its template, so every pool's in-use list is searched.
    for (auto& [key, e] : Tables().pools) {
        for (std::size_t i = 0; i < e.inUse.size(); ++i) {
            if (e.inUse[i].Get() != obj) continue;
            // The lists are updated before deactivation; a nested Destroy of the same object then
            // finds it idle and stops. The immediate return matters too, as the erase shifts the
            // list being walked.
            e.inUse.erase(e.inUse.begin() + static_cast<std::ptrdiff_t>(i));
            e.pool.push_back(obj);
            obj->SetActive(false);
            if (Platform::Transform* holder = e.poolParent.Get()) obj->GetTransform().SetParent(holder, true);
            return;
        }
    }
    // Already idle: returning it again must not queue it twice.
    for (auto& [key, e] : Tables().pools)
        for (auto& idle : e.pool)
            if (idle.Get() == obj) return;
    Log::Error("{} prefab not found, destroying", obj->Name());
    Platform::Destroy(obj);
}

void ObjectPooler::Destroy(GameObject* obj, float t) {
    if (!obj) {
        Log::Error("The object you want to destroy is null");
        return;
    }
    // Drops the earlier timer, so the new delay counts from now even when it is longer.
    StopDelayed(*obj);
    std::uint64_t key = obj->InstanceId();
    Platform::RoutineHandle handle = Instance().StartRoutine(DelayedDestroy(obj, key, t));
    // A zero wait may already have run to its end inside StartRoutine.
    if (!handle.IsNull()) Tables().destroyCoroutineByObject[key] = handle;
}

void ObjectPooler::ReleasePoolObjects(GameObject& original) {
    ObjectPoolerTables::Entry* e = Find(original);
    if (!e) return;
    // Destroy removes the copy from this list, so the loop rereads the end each time instead of
    // iterating. Dead references are popped here because passing null to Destroy would log and
    // remove nothing, and the loop would never finish.
    while (!e->inUse.empty()) {
        GameObject* last = e->inUse.back().Get();
        if (!last) {
            e->inUse.pop_back();
            continue;
        }
        Destroy(last);
    }
}

void ObjectPooler::ReleaseAllPoolsObjects() {
    // Templates are collected first, because callbacks run during a release could add pools and
    // upset a walk over the map.
    std::vector<Ref<GameObject>> originals;
    for (auto& [key, e] : Tables().pools) originals.push_back(e.original);
    for (auto& o : originals)
        if (GameObject* go = o.Get()) ReleasePoolObjects(*go);
}

int ObjectPooler::CountIdle(const GameObject& original) {
    ObjectPoolerTables::Entry* e = Find(original);
    return e ? static_cast<int>(e->pool.size()) : 0;
}

int ObjectPooler::CountInUse(const GameObject& original) {
    ObjectPoolerTables::Entry* e = Find(original);
    return e ? static_cast<int>(e->inUse.size()) : 0;
}

bool ObjectPooler::HasPool(const GameObject& original) {
    return Find(original) != nullptr;
}

} // namespace BrelkTools::Core::DesignPatterns
