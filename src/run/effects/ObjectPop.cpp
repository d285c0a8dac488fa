/*
 * Registers a marker component that reflects only what its base does.
 */
#include "run/effects/ObjectPop.h"

#include "platform/engine/Serialization.h"

namespace NimbKit::Helpers {

GRAVIK_REGISTER(ObjectPop)

} // namespace NimbKit::Helpers
