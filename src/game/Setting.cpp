/*
 * Registers the Setting asset type, whose members are defined inline.
 */
#include "game/Setting.h"

#include "platform/engine/Serialization.h"

namespace NimbGame::Games {

GRAVIK_REGISTER(Setting)

} // namespace NimbGame::Games
