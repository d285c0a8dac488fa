#include "core/StateMachineUpdater.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns::Helpers {

GRAVIK_REGISTER(StateMachineUpdater, "BrelkTools.Core.DesignPatterns.Helpers.StateMachineUpdater")

} // namespace BrelkTools::Core::DesignPatterns::Helpers
