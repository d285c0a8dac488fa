/*
 * Runs the platform's registration macro for the Setting asset type.
 */
#include "physics/Setting.h"

#include "platform/engine/Serialization.h"

namespace NimbEngines {

GRAVIK_REGISTER(Setting)

} // namespace NimbEngines
