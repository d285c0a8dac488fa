#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace BrelkTools::Core::DesignPatterns {

/// The tool kit's object pool, keyed by template game object, with tables shared by the whole
/// game (one set per engine run): idle copies per template (a queue), copies in use per template,
/// a holder object per template under the pooler's own object, and the pending delayed returns.
///
/// Instance() finds or makes the pooler ("PoolParty (Singleton)", kept across scene loads).
/// Instantiate takes an idle copy or makes one; Destroy returns a copy to its template's queue,
/// or destroys for good (with an error line) an object no template knows. Returning a copy that
/// is already idle changes nothing.
class ObjectPooler : public Platform::Behaviour {
    GRAVIK_OBJECT(ObjectPooler, Platform::Behaviour)

public:
    /// The live pooler: the stored one, else the first found in the loaded scenes, else a new one.
    static ObjectPooler& Instance();

    /// Makes the template's empty queue, in-use list and holder. A second call for the same
    /// template logs an error and changes nothing.
    static void CreatePool(Platform::GameObject& original);
    /// Creates the pool when needed, then adds `size` idle copies.
    static void SetPoolSize(Platform::GameObject& original, int size);
    static void SetPoolSize(Platform::Component& original, int size) {
        SetPoolSize(original.GetGameObject(), size);
    }
    /// An inactive copy of the template under its holder, registered nowhere; the holder is
    /// renamed "[n] <template name>" with n = idle + in use + 1. Creates the pool when needed.
    static Platform::GameObject& InstantiateGameObject(Platform::GameObject& original);

    /// An idle copy (or a new one) of `original`'s object, put in use: world pose as given (the
    /// template's own when not given), under `parent`, active. Returns its T component, or null
    /// when the copy has none.
    template <class T> static T* Instantiate(T& original) {
        Platform::Transform& t = original.GetTransform();
        return Instantiate(original, t.Position(), t.Rotation(), nullptr);
    }
    template <class T> static T* Instantiate(T& original, Platform::Transform* parent) {
        Platform::Transform& t = original.GetTransform();
        return Instantiate(original, t.Position(), t.Rotation(), parent);
    }
    template <class T>
    static T* Instantiate(T& original, const Platform::Vec3& position, const Platform::Quat& rotation) {
        return Instantiate(original, position, rotation, nullptr);
    }
    template <class T>
    static T* Instantiate(T& original, const Platform::Vec3& position, const Platform::Quat& rotation,
                          Platform::Transform* parent) {
        Platform::GameObject& copy = Take(ObjectOf(original), position, rotation, parent);
        if constexpr (std::is_same_v<T, Platform::GameObject>)
            return &copy;
        else
            return copy.GetComponent<T>();
    }

    /// Returns a copy in use to its template's idle queue (inactive, under the holder) and stops
    /// its pending delayed return. Null: logs "The object you want to destroy is null". An object
    /// no template holds: logs "<name> prefab not found, destroying" and destroys it.
    static void Destroy(Platform::GameObject* obj);
    static void Destroy(Platform::Component* comp) { Destroy(comp ? &comp->GetGameObject() : nullptr); }
    /// The same after `t` seconds of scaled time; a second delayed return replaces the first.
    static void Destroy(Platform::GameObject* obj, float t);
    static void Destroy(Platform::Component* comp, float t) {
        Destroy(comp ? &comp->GetGameObject() : nullptr, t);
    }

    /// Returns every copy in use of the template, from the last to the first.
    static void ReleasePoolObjects(Platform::GameObject& original);
    static void ReleasePoolObjects(Platform::Component& original) {
        ReleasePoolObjects(original.GetGameObject());
    }
    /// The same for every template.
    static void ReleaseAllPoolsObjects();

    /// Idle copies and copies in use of a template (0 when it has no pool).
    static int CountIdle(const Platform::GameObject& original);
    static int CountInUse(const Platform::GameObject& original);
    static bool HasPool(const Platform::GameObject& original);

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    template <class T> static Platform::GameObject& ObjectOf(T& t) {
        if constexpr (std::is_same_v<T, Platform::GameObject>)
            return t;
        else
            return t.GetGameObject();
    }
    static Platform::GameObject& Take(Platform::GameObject& original, const Platform::Vec3& position,
                                      const Platform::Quat& rotation, Platform::Transform* parent);
};

/// The pooler's tables for one engine run (they are "static" to the game, not to the process, so
/// a fresh engine starts with empty tables).
class ObjectPoolerTables : public Platform::EngineSubsystem {
public:
    explicit ObjectPoolerTables(Platform::Engine&) {}
    struct Entry {
        Platform::Ref<Platform::GameObject> original;
        std::deque<Platform::Ref<Platform::GameObject>> pool;
        std::vector<Platform::Ref<Platform::GameObject>> inUse;
        Platform::Ref<Platform::Transform> poolParent;
    };
    /// By template instance id.
    std::unordered_map<std::uint64_t, Entry> pools;
    /// Pending delayed returns by object instance id.
    std::unordered_map<std::uint64_t, Platform::RoutineHandle> destroyCoroutineByObject;
    Platform::Ref<ObjectPooler> instance;
};

} // namespace BrelkTools::Core::DesignPatterns
