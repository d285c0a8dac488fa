/*
 * Registers the concrete level data type, which adds no behaviour.
 */
#include "game/LevelDataDefault.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelDataDefault)

} // namespace Gravik::Levels
