/*
 * Registers PlayerPower and PlayerPowerShoot with the object system, each under an explicit, fully
 * qualified name.
 */
#include "run/PlayerPowerShoot.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Games::PlayerPowers {

GRAVIK_REGISTER(PlayerPower, "Gravik.Games.PlayerPowers.PlayerPower")
GRAVIK_REGISTER(PlayerPowerShoot, "Gravik.Games.PlayerPowers.PlayerPowerShoot")

} // namespace Gravik::Games::PlayerPowers
