#include "physics/Setting.h"

#include "platform/engine/Serialization.h"

namespace NimbEngines {

GRAVIK_REGISTER(Setting, "NimbEngines.Setting")

} // namespace NimbEngines
