#pragma once

#include <functional>

#include "game/Level.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"

namespace NimbGame::Levels {

/// A level's data asset: how to load and unload it. The game loads a run-time copy (never the
/// asset itself); the copy tracks the Level component of the loaded content.
class LevelData : public Platform::Asset {
    GRAVIK_OBJECT(LevelData, Platform::Asset)

public:
    /// The Level component of the loaded level, or null.
    Level* GetLevel() const { return level.Get(); }
    /// Records the loaded level's component (null clears it).
    virtual void SetLevel(Level* value) { level = value; }

    /// The level data whose loading began last; a level's component takes it when it wakes.
    static LevelData* LastLoadedLevelData() { return lastLoadedLevelData.Get(); }

    /// Marks this as the last loaded level data, then Load(callback). `callback` (may be empty)
    /// runs once the level is ready.
    void LoadLevel(std::function<void()> callback);
    /// Unload(callback).
    void UnloadLevel(std::function<void()> callback);
    /// True when the last load ended without bringing its level in (the load's callback still
    /// ran, after an error line); cleared when a load begins.
    bool LoadFailed() const { return loadFailed; }

    template <class V> void Reflect(V& v) { Platform::Asset::Reflect(v); }

protected:
    virtual void Load(std::function<void()> callback) = 0;
    virtual void Unload(std::function<void()> callback) = 0;
    /// For Load: marks the load as ended without a level, before its callback runs.
    void SetLoadFailed() { loadFailed = true; }

private:
    bool loadFailed = false;
    Platform::Ref<Level> level;
    static Platform::Ref<LevelData> lastLoadedLevelData;
};

/// Level data whose level component is of type T; `LevelT()` gives it typed.
template <class T> class LevelDataOf : public LevelData {
public:
    T* LevelT() const { return levelT.Get(); }
    void SetLevel(Level* value) override {
        LevelData::SetLevel(value);
        levelT = dynamic_cast<T*>(value);
    }

private:
    Platform::Ref<T> levelT;
};

} // namespace NimbGame::Levels
