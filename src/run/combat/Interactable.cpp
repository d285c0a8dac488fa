/*
 * Registers Interactable, the base of touchable things, with the object system.
 */
#include "run/combat/Interactable.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Interactables {

GRAVIK_REGISTER(Interactable)

} // namespace Gravik::Interactables
