/*
 * Registers the power asset base and its shooting variant for serialization.
 */
#include "run/crowd/PlayerPowerShoot.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Games::PlayerPowers {

GRAVIK_REGISTER(PlayerPower)
GRAVIK_REGISTER(PlayerPowerShoot)

} // namespace Gravik::Games::PlayerPowers
