#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace NimbGame::Levels {

class LevelData;

/// Sits on the root object of a level's content. When it wakes it takes the level data whose
/// loading began last (the run-time copy the game is loading), since a level scene is authored
/// without a reference to its asset.
class Level : public Platform::Behaviour {
    GRAVIK_OBJECT(Level, Platform::Behaviour)

public:
    /// The level data this level belongs to, or null (a level scene opened on its own).
    LevelData* GetLevelData() const;

    void Awake() override;

    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }

private:
    Platform::Ref<LevelData> levelData;
};

/// A level component type T with one static instance: the newest T that woke, empty once that
/// component is destroyed.
template <class T> class LevelOf : public Level {
public:
    static T* Instance() { return instance.Get(); }

    void Awake() override {
        Level::Awake();
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
        Level::OnDestroy();
    }

private:
    static inline Platform::Ref<T> instance;
};

} // namespace NimbGame::Levels
