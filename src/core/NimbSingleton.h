#pragma once

#include "core/ExecutionOrder.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace NimbKit::DesignPatterns {

/// The framework's singleton component: the newest instance to wake wins (the previous
/// component is destroyed), nothing is created on demand and nothing survives scene loads by
/// itself. T derives from Singleton<T> and declares GRAVIK_OBJECT(T, Singleton<T>).
///
/// A subclass overriding Awake or OnDestroy calls the base first.
template <class T> class Singleton : public Platform::Behaviour {
public:
    static constexpr int executionOrder = ExecutionOrders::singleton;

    /// The registered instance, or null. Never creates one.
    static T* Instance() { return Live(); }
    static bool IsInstantiated() { return Live() != nullptr; }

    /// When no instance is alive, adds a T to `gameObject` (or to a new object named after T's
    /// full type name); its waking registers it. Does nothing while an instance is alive.
    static void Instantiate(Platform::GameObject* gameObject = nullptr) {
        if (Live()) return;
        Platform::GameObject& go =
            gameObject ? *gameObject : Platform::GameObject::Create(T::StaticType().fullName);
        go.template AddComponent<T>();
    }

    /// Calls OnUninstantiate on the registered instance, then destroys its whole object. Nothing
    /// happens when none is registered.
    static void Uninstantiate() {
        T* live = Live();
        if (!live) return;
        live->OnUninstantiate();
        Platform::Destroy(live->GetGameObject());
    }

    /// Called on the instance when it is registered; no default work.
    virtual void OnInstantiate() {}
    /// Called by Uninstantiate before the object is destroyed; no default work.
    virtual void OnUninstantiate() {}

    void Awake() override {
        T* previous = Live();
        if (previous && previous != this) Platform::Destroy(previous);
        // The first T on this object that is not on its way out.
        std::vector<T*> own;
        GetGameObject().template GetComponents<T>(own);
        T* chosen = nullptr;
        for (T* t : own)
            if (!t->IsDestroying()) {
                chosen = t;
                break;
            }
        registered = chosen;
        if (chosen) chosen->OnInstantiate();
    }
    void OnDestroy() override {
        if (registered.Get() == this) registered.Reset();
    }

protected:
    Singleton() = default;

private:
    static T* Live() {
        T* t = registered.Get();
        return t && !t->IsDestroying() ? t : nullptr;
    }
    static inline Platform::Ref<T> registered;
};

} // namespace NimbKit::DesignPatterns
