/*
 * Registers the module base type, whose hooks are defined inline.
 */
#include "game/GameModule.h"

#include "platform/engine/Serialization.h"

namespace NimbGame::Games {

GRAVIK_REGISTER(GameModule)

} // namespace NimbGame::Games
