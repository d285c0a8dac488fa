/*
 * Registers RawImage; the class's own methods are all inline in its header.
 */
#include "platform/ui/RawImage.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(RawImage)

} // namespace Platform
