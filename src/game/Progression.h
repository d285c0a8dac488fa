#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Reflect.h"

namespace NimbKit::LevelManagers {

/// A level of the framework's level manager: a data asset that knows how to bring itself in and
/// out (Load, Unload) and takes the manager's ticks while it is the current level. The manager
/// works on a copy, so the asset itself never changes.
class Level : public Platform::Asset {
    GRAVIK_OBJECT(Level, Platform::Asset)

public:
    /// Brings the level in; `callback` runs once it is ready (at once here).
    virtual void Load(std::function<void()> callback) {
        if (callback) callback();
    }
    /// Takes the level out; `callback` runs once it is gone (at once here).
    virtual void Unload(std::function<void()> callback) {
        if (callback) callback();
    }
    /// The manager's frame, physics step and late frame, while this is its current level.
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}

    template <class V> void Reflect(V& v) { Platform::Asset::Reflect(v); }
};

/// A bag of interchangeable levels, drawn in a seeded order.
struct Step {
    std::vector<Platform::Ref<Level>> levels;
    template <class V> void Reflect(V& v) { v("levels", levels); }
};

/// A cycle of steps applying from level number `levelMin` up to the next loop's.
struct Loop {
    std::int32_t levelMin = 0;
    std::vector<Step> steps;
    template <class V> void Reflect(V& v) {
        v("levelMin", levelMin);
        v("steps", steps);
    }
};

/// The framework's level order: which Level asset a level number gets. The same choice as the
/// game's level progression (the last loop whose `levelMin` <= index; step (index − levelMin)
/// mod steps; in it entry index mod n of the levels ordered with seed `seed` + index / n), worked
/// out again on every call (nothing is cached). Below the first loop, and for a loop without
/// steps or a step without levels (one error line each), `defaultlevel`.
class Progression : public Platform::Asset {
    GRAVIK_OBJECT(Progression, Platform::Asset)

public:
    Level* GetLevel(std::int32_t index) const;

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("defaultlevel", defaultlevel);
        v("seed", seed);
        v("loops", loops);
    }

    Platform::Ref<Level> defaultlevel;
    std::int32_t seed = 0;
    std::vector<Loop> loops;
};

} // namespace NimbKit::LevelManagers
