#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace NimbGame::Games {

/// Plugs a concrete game into Game. Modules sit on Game's own object; Game calls their hooks, in
/// component order: GameInitialize() when it wakes, GameStart() on its first frame and
/// GameDestroy() when it is destroyed. Each does nothing by default; an override calls the base.
class GameModule : public Platform::Behaviour {
    GRAVIK_OBJECT(GameModule, Platform::Behaviour)

public:
    virtual void GameInitialize() {}
    virtual void GameStart() {}
    virtual void GameDestroy() {}

    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }

protected:
    GameModule() = default;
};

/// A module type T with one static instance, set in GameInitialize() and emptied in
/// GameDestroy(). T declares GRAVIK_OBJECT(T, GameModuleOf<T>).
template <class T> class GameModuleOf : public GameModule {
public:
    /// The module of type T that Game initialised, or null.
    static T* Instance() { return instance.Get(); }

    void GameInitialize() override {
        GameModule::GameInitialize();
        instance = static_cast<T*>(this);
    }
    void GameDestroy() override {
        GameModule::GameDestroy();
        if (instance.Get() == this) instance.Reset();
    }

private:
    static inline Platform::Ref<T> instance;
};

} // namespace NimbGame::Games
