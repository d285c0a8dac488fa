/*
 * Registers the ability and module base classes with the engine together.
 */
#include "physics/Ability.h"

#include "physics/Module.h"
#include "platform/engine/Serialization.h"

namespace NimbEngines::NimbCharacters {

GRAVIK_REGISTER(Ability)
GRAVIK_REGISTER(Module)

} // namespace NimbEngines::NimbCharacters
