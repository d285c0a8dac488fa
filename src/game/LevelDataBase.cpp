#include "game/LevelDataBase.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelDataBase, "Gravik.Levels.LevelDataBase")

} // namespace Gravik::Levels
