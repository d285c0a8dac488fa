#include "game/GameModule.h"

#include "platform/engine/Serialization.h"

namespace NimbGame::Games {

GRAVIK_REGISTER(GameModule, "NimbGame.Games.GameModule")

} // namespace NimbGame::Games
