/*
 * Registers the settings type; its defaults and reflection are inline in the header.
 */
#include "input/TouchManagerSettings.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::TouchInput {

GRAVIK_REGISTER(TouchManagerSettings)

} // namespace BrelkTools::TouchInput
