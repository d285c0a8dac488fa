#pragma once

#include <functional>

#include "game/Level.h"

namespace NimbGame::Levels::LevelScenes {

/// The first-frame work of a level's main component: moves the component's object into the
/// game's scene, puts every other root object of the level scene under it, destroys the objects
/// tagged "LevelSceneEditor", unloads the emptied level scene and reports to its level data,
/// which runs `onLoaded` once the whole level is ready. Without a game the content stays where
/// it is; without level data (a level scene opened on its own) `onLoaded` runs at once.
void SettleLevelScene(Level& level, std::function<void()> onLoaded);

/// Base of a level's main component, T the concrete type. OnLoad() runs at the start of its
/// first frame, OnLoaded() once the whole level is ready.
template <class T> class LevelSceneOf : public LevelOf<T> {
public:
    void Start() override {
        OnLoad();
        Platform::Ref<LevelSceneOf> self(this);
        SettleLevelScene(*this, [self] {
            if (self) self->OnLoaded();
        });
    }

    virtual void OnLoad() {}
    virtual void OnLoaded() {}
};

/// The plain level component: a level scene with no phases of its own.
class LevelScene : public LevelSceneOf<LevelScene> {
    GRAVIK_OBJECT(LevelScene, LevelSceneOf<LevelScene>)

public:
    template <class V> void Reflect(V& v) { LevelSceneOf<LevelScene>::Reflect(v); }
};

} // namespace NimbGame::Levels::LevelScenes
