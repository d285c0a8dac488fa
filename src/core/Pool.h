#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/IPoolable.h"
#include "core/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace NimbPools {

/// A pool of copies of one template: the generic pool of a component type T, or, as `Pool<>`
/// (T = GameObject), the plain pool of game objects (no IPoolable notifications).
///
/// Idle copies wait inactive under a holder object ("Pool(<template name>)") that lives under the
/// Manager singleton's object; Spawn hands out the copy that has waited longest and grows the pool
/// by exactly one copy when it is dry (if growth is allowed). Once the pool is big enough, Spawn and
/// Despawn allocate nothing.
///
/// An object is never idle twice: returning a copy that is already idle changes nothing, and
/// Despawn of an object that is not in use is ignored. Copies destroyed from outside (their
/// holder went with its scene) are dropped from the lists when they are met.
template <class T = Platform::GameObject> class Pool {
public:
    static constexpr bool isObjectPool = std::is_same_v<T, Platform::GameObject>;

    /// Stores the template and the growth flag, notes whether the template is IPoolable, then
    /// fills the pool to `size` copies.
    Pool(T& original, int size, bool allowGrowth) : original(&original), allowGrowth(allowGrowth) {
        if constexpr (std::is_base_of_v<IPoolable, T>)
            isIPoolable = true;
        else if constexpr (!isObjectPool)
            isIPoolable = dynamic_cast<IPoolable*>(&original) != nullptr;
        Populate(size);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// The template, or null once it was destroyed.
    T* Original() const { return original.Get(); }
    bool AllowGroth() const { return allowGrowth; }
    bool IsIPoolable() const { return isIPoolable; }
    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }

    int CountSpawned() const { return static_cast<int>(spawnedObjects.size()); }
    int CountLeft() const { return static_cast<int>(leftCount); }
    int Count() const { return CountSpawned() + CountLeft(); }
    bool Empty() const { return leftCount == 0; }
    /// Copies in use, in the order they were spawned.
    const std::vector<Platform::Ref<T>>& SpawnedObjects() const { return spawnedObjects; }
    /// The holder of the idle copies, or null before the first Populate.
    Platform::Transform* DespawnedParent() const { return despawnedParent.Get(); }

    /// Makes copies until Count() reaches `size`; nothing when it already does. Each copy is made
    /// at the holder's pose under the holder, deactivated, named like the template and, when
    /// poolable, told OnDespawn. Logs an error and makes nothing once the template is gone.
    void Populate(int size) {
        if (Count() >= size) return;
        T* templ = original.Get();
        if (!templ) {
            Platform::Log::Error("Pool {}: cannot make copies, its template was destroyed", id);
            return;
        }
        Platform::Transform& holder = Holder(*templ);
        Reserve(static_cast<std::size_t>(size));
        while (Count() < size) {
            T& copy = MakeCopy(*templ, holder);
            Platform::GameObject& go = ObjectOf(copy);
            PushLeft(Platform::Ref<T>(&copy));
            go.SetActive(false);
            go.SetName(ObjectOf(*templ).Name());
            if (IPoolable* p = Poolable(copy)) p->OnDespawn();
        }
    }

    /// Hands out the copy that has waited longest: active, under `parent`, at the given local
    /// position and rotation, local scale one, told OnSpawn when poolable. Grows by one copy when
    /// none is idle and growth is allowed; otherwise returns null.
    T* Spawn(const Platform::Vec3& position, const Platform::Quat& rotation, Platform::Transform* parent) {
        T* copy = nullptr;
        while (!copy) {
            if (leftCount == 0) {
                if (!allowGrowth) return nullptr;
                int before = Count();
                Populate(Count() + 1);
                if (Count() == before) return nullptr;
            }
            copy = PopLeft().Get();
        }
        spawnedObjects.push_back(Platform::Ref<T>(copy));
        Platform::GameObject& go = ObjectOf(*copy);
        go.SetActive(true);
        Platform::Transform& t = go.GetTransform();
        t.SetParent(parent, false);
        t.SetLocalPositionAndRotation(position, rotation);
        t.SetLocalScale(Platform::Vec3(1));
        if (IPoolable* p = Poolable(*copy)) p->OnSpawn();
        return copy;
    }

    /// Returns a copy in use to the pool; returns false (and changes nothing) for an object that
    /// is not in use here.
    bool Despawn(T& object) {
        std::ptrdiff_t at = FindSpawned(object);
        if (at < 0) return false;
        Release(object, at);
        return true;
    }

    /// Returns `object` to the pool without asking whether it was handed out by it: a foreign
    /// object is adopted. An object that is already idle here is left as it is.
    void DespawnUnsafe(T& object) {
        std::ptrdiff_t at = FindSpawned(object);
        if (at < 0 && IsLeft(object)) return;
        Release(object, at);
    }

    /// Returns every copy in use, from the last spawned to the first.
    void DespawnAll() {
        while (!spawnedObjects.empty()) {
            std::ptrdiff_t last = static_cast<std::ptrdiff_t>(spawnedObjects.size()) - 1;
            if (T* t = spawnedObjects.back().Get())
                Release(*t, last);
            else
                spawnedObjects.pop_back();
        }
    }

    /// Destroys every idle copy at once and empties the idle list; copies in use stay.
    void ClearAndDestroy() {
        while (leftCount > 0)
            if (T* t = PopLeft().Get()) Platform::DestroyImmediate(&ObjectOf(*t));
    }

private:
    static Platform::GameObject& ObjectOf(T& t) {
        if constexpr (isObjectPool)
            return t;
        else
            return t.GetGameObject();
    }
    IPoolable* Poolable(T& t) const {
        if constexpr (isObjectPool) {
            return nullptr;
        } else if constexpr (std::is_base_of_v<IPoolable, T>) {
            return &t;
        } else {
            return isIPoolable ? dynamic_cast<IPoolable*>(&t) : nullptr;
        }
    }
    Platform::Transform& Holder(T& templ) {
        if (Platform::Transform* h = despawnedParent.Get()) return *h;
        Platform::GameObject& go = Platform::GameObject::Create("Pool(" + ObjectOf(templ).Name() + ")",
                                                                &Manager::Get().GetTransform());
        despawnedParent = &go.GetTransform();
        return go.GetTransform();
    }
    T& MakeCopy(T& templ, Platform::Transform& holder) {
        return Platform::Instantiate(templ, &holder, holder.Position(), holder.Rotation());
    }
    void Release(T& object, std::ptrdiff_t spawnedIndex) {
        if (spawnedIndex >= 0) spawnedObjects.erase(spawnedObjects.begin() + spawnedIndex);
        PushLeft(Platform::Ref<T>(&object));
        Platform::GameObject& go = ObjectOf(object);
        go.SetActive(false);
        if (Platform::Transform* h = despawnedParent.Get()) go.GetTransform().SetParent(h, false);
        if (IPoolable* p = Poolable(object)) p->OnDespawn();
    }
    std::ptrdiff_t FindSpawned(const T& object) const {
        const Platform::ObjectId want = object.Id();
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(spawnedObjects.size());
        // The oldest copy is often the first to come back (bullets at the end of their range).
        if (n > 0 && spawnedObjects.front().Id() == want) return 0;
        for (std::ptrdiff_t i = n - 1; i >= 0; --i)
            if (spawnedObjects[static_cast<std::size_t>(i)].Id() == want) return i;
        return -1;
    }
    bool IsLeft(const T& object) const {
        const Platform::ObjectId want = object.Id();
        for (std::size_t i = 0; i < leftCount; ++i)
            if (left[(leftHead + i) % left.size()].Id() == want) return true;
        return false;
    }

    // The idle copies: a ring, oldest at leftHead, so taking the oldest costs nothing.
    void Reserve(std::size_t total) {
        if (spawnedObjects.capacity() < total) spawnedObjects.reserve(total);
        if (left.size() >= total) return;
        std::vector<Platform::Ref<T>> grown(total);
        for (std::size_t i = 0; i < leftCount; ++i) grown[i] = left[(leftHead + i) % left.size()];
        left = std::move(grown);
        leftHead = 0;
    }
    void PushLeft(Platform::Ref<T> ref) {
        if (leftCount == left.size()) Reserve(left.empty() ? 4 : left.size() * 2);
        left[(leftHead + leftCount) % left.size()] = ref;
        ++leftCount;
    }
    Platform::Ref<T> PopLeft() {
        Platform::Ref<T> ref = left[leftHead];
        left[leftHead].Reset();
        leftHead = (leftHead + 1) % left.size();
        --leftCount;
        return ref;
    }

    Platform::Ref<T> original;
    bool allowGrowth = false;
    bool isIPoolable = false;
    std::string id;
    std::vector<Platform::Ref<T>> left; ///< leftObjects, as a ring
    std::size_t leftHead = 0;
    std::size_t leftCount = 0;
    std::vector<Platform::Ref<T>> spawnedObjects;
    Platform::Ref<Platform::Transform> despawnedParent;
};

} // namespace NimbPools
