/*
 * Registers the scene level data type that carries an analytics id.
 */
#include "game/LevelDataBase.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelDataBase)

} // namespace Gravik::Levels
