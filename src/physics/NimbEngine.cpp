#include "physics/NimbEngine.h"

#include "platform/engine/Serialization.h"

namespace NimbEngines {

GRAVIK_REGISTER(NimbEngine)

} // namespace NimbEngines
