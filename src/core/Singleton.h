#pragma once

#include <cstdint>
#include <unordered_set>

#include "core/ExecutionOrder.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace BrelkTools::Core::DesignPatterns {

enum class DontDestroyOnLoadMode : std::int32_t { Enable = 0, Disable = 1 };
enum class MultipleInstanceMode : std::int32_t { Replace = 0, Ignore = 1 };
enum class AutoCreateMode : std::int32_t { Enable = 0, Disable = 1 };
enum class DestroyMode : std::int32_t { Component = 0, GameObject = 1 };

/// How a tool-kit singleton type behaves. A type opts in by declaring
/// `static constexpr SingletonAttribute singletonAttribute{...};` (inherited by derived types);
/// a type without it uses these defaults.
struct SingletonAttribute {
    DontDestroyOnLoadMode dontDestroyOnLoad = DontDestroyOnLoadMode::Enable;
    MultipleInstanceMode multipleInstance = MultipleInstanceMode::Ignore;
    AutoCreateMode autoCreate = AutoCreateMode::Enable;
    DestroyMode destroy = DestroyMode::Component;
};

/// Which singleton types saw the application quit while an instance existed, per engine run (a
/// fresh engine is a fresh application).
class SingletonQuitFlags : public Platform::EngineSubsystem {
public:
    explicit SingletonQuitFlags(Platform::Engine&) {}
    std::unordered_set<const void*> quit;
};

/// The tool kit's singleton component: one registered instance of T, found in the loaded scenes
/// or created on demand, kept across scene loads, and later duplicates removed (with the default
/// attribute). T derives from Singleton<T> and declares GRAVIK_OBJECT(T, Singleton<T>).
///
/// A subclass overriding Awake or OnDestroy calls the base first; after the base Awake a
/// duplicate reads IsDestroying() and should do nothing more.
template <class T> class Singleton : public Platform::Behaviour {
public:
    static constexpr int executionOrder = NimbKit::ExecutionOrders::singleton;

    /// The registered instance. When none is alive, looks for an active T in the loaded scenes
    /// and, failing that, creates one on a new object named after T's full type name (unless the
    /// attribute disables it). After the application quit nothing is created: the result may be
    /// null.
    static T* Instance() {
        if (T* live = Live()) return live;
        Register(nullptr, nullptr, false);
        return Live();
    }

    /// Runs the registration with `instance` as the candidate and `gameObject` as the object to
    /// put a created component on, creating one even when the attribute disables it. Returns
    /// the registered instance (null after quit).
    static T* Instantiate(T* instance = nullptr, Platform::GameObject* gameObject = nullptr) {
        Register(instance, gameObject, true);
        return Live();
    }

    /// Destroys the registered instance: its whole object with `destroyGameObject`, else only the
    /// component. Nothing happens when none is registered.
    static void Uninstantiate(bool destroyGameObject) {
        T* live = Live();
        if (!live) return;
        if (destroyGameObject)
            Platform::Destroy(live->GetGameObject());
        else
            Platform::Destroy(live);
    }

    /// True once the application quit while an instance of T existed (in this run).
    static bool OnApplicationQuitSeen() {
        Platform::Engine* engine = Platform::Engine::CurrentOrNull();
        return !engine || engine->Get<SingletonQuitFlags>().quit.contains(&quitKey);
    }

    /// Never called by this family; kept so both families share their hooks. No default work.
    virtual void OnInstantiate() {}
    /// Called on the registered instance when it is destroyed. No default work.
    virtual void OnUninstantiate() {}

    void Awake() override {
        if (registered.Get() != this) Register(static_cast<T*>(this), nullptr, false);
    }
    void OnDestroy() override {
        if (registered.Get() == this) {
            OnUninstantiate();
            registered.Reset();
        }
    }
    void OnApplicationQuit() override {
        if (Platform::Engine* engine = Platform::Engine::CurrentOrNull())
            engine->Get<SingletonQuitFlags>().quit.insert(&quitKey);
    }

protected:
    Singleton() = default;

private:
    static constexpr SingletonAttribute Attribute() {
        if constexpr (requires { T::singletonAttribute; })
            return T::singletonAttribute;
        else
            return SingletonAttribute{};
    }
    static T* Live() {
        T* t = registered.Get();
        return t && !t->IsDestroying() ? t : nullptr;
    }
    static void DestroyPer(T* target, DestroyMode mode) {
        if (mode == DestroyMode::GameObject)
            Platform::Destroy(target->GetGameObject());
        else
            Platform::Destroy(target);
    }
    static void Register(T* candidate, Platform::GameObject* target, bool forcing) {
        if (OnApplicationQuitSeen()) return;
        constexpr SingletonAttribute attribute = Attribute();
        if (T* live = Live()) {
            if (attribute.multipleInstance == MultipleInstanceMode::Ignore) {
                if (candidate && candidate != live) DestroyPer(candidate, attribute.destroy);
                return;
            }
            DestroyPer(live, attribute.destroy);
            registered.Reset();
        }
        // The instance waking is the one to keep; a search could hand back the instance just
        // replaced, which is only on its way out.
        T* found = candidate && !candidate->IsDestroying() ? candidate : Platform::FindObjectOfType<T>();
        if (found && found->IsDestroying()) found = nullptr;
        if (!found && (forcing || attribute.autoCreate == AutoCreateMode::Enable)) {
            Platform::GameObject& go =
                target ? *target : Platform::GameObject::Create(T::StaticType().fullName);
            // The new component's own Awake registers it too; the result is the same.
            found = &go.template AddComponent<T>();
        }
        if (!found) return;
        registered = found;
        if (attribute.dontDestroyOnLoad == DontDestroyOnLoadMode::Enable &&
            !found->GetGameObject().IsDestroying())
            Platform::DontDestroyOnLoad(found->GetGameObject());
    }

    static inline Platform::Ref<T> registered;
    static inline const char quitKey = 0;
};

} // namespace BrelkTools::Core::DesignPatterns
