/*
 * Registers a marker component whose reflection adds no fields to its base.
 */
#include "run/effects/NavMeshHelper.h"

#include "platform/engine/Serialization.h"

namespace NimbKit::Helpers {

GRAVIK_REGISTER(NavMeshHelper)

} // namespace NimbKit::Helpers
