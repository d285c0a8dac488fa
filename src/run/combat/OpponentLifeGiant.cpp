/*
 * Passes the hidden opponents to Release once a shot takes the last life.
 */
#include "run/combat/OpponentLifeGiant.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentLifeGiant)

void OpponentLifeGiant::OnLastLife() {
    Release(opponents);
}

} // namespace Gravik::Opponents
