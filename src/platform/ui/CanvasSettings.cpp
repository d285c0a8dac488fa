/*
 * Registers the canvas settings asset type; it has no other code.
 */
#include "platform/ui/CanvasSettings.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(CanvasSettings)

} // namespace Platform
