/*
 * Registers the several-lives opponent, whose behaviour comes entirely from OpponentLifeBase.
 */
#include "run/combat/OpponentLifeDefault.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentLifeDefault)

} // namespace Gravik::Opponents
