/*
 * Ties a waking level component to the level data recorded last, so that record must be set before
 * the level's content wakes.
 */
#include "game/Level.h"

#include "game/LevelData.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels {

GRAVIK_REGISTER(Level)

LevelData* Level::GetLevelData() const {
    return levelData.Get();
}

void Level::Awake() {
    levelData = LevelData::LastLoadedLevelData();
}

} // namespace NimbGame::Levels
