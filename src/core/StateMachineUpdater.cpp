/*
 * Registers StateMachineUpdater; the class definition forwards the engine passes to its events.
 */
#include "core/StateMachineUpdater.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns::Helpers {

GRAVIK_REGISTER(StateMachineUpdater)

} // namespace BrelkTools::Core::DesignPatterns::Helpers
