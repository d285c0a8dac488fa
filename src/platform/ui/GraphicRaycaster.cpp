/*
 * Registers the raycaster component, which adds no behaviour of its own.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(GraphicRaycaster)

} // namespace Platform
