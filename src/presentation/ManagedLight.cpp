/*
 * Registers ManagedLight through the registration macro, inside its own namespace.
 */
#include "presentation/ManagedLight.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Levels::RenderSettings {

GRAVIK_REGISTER(ManagedLight)

} // namespace Gravik::Levels::RenderSettings
