#include "platform/ui/CanvasSettings.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(CanvasSettings, "Platform.CanvasSettings")

} // namespace Platform
