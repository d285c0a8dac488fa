/*
 * Wraps the subclass's Load() and Unload() with the bookkeeping that loads share.
 */
#include "game/LevelData.h"

#include "game/Level.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels {

GRAVIK_REGISTER(LevelData)

Platform::Ref<LevelData> LevelData::lastLoadedLevelData;

void LevelData::LoadLevel(std::function<void()> callback) {
    // Set before Load(), since a Level waking during the load reads it.
    lastLoadedLevelData = this;
    loadFailed = false;
    Load(std::move(callback));
}

void LevelData::UnloadLevel(std::function<void()> callback) {
    Unload(std::move(callback));
}

} // namespace NimbGame::Levels
