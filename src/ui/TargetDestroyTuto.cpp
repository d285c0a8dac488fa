/*
 * Registers the TargetDestroyTuto menu type; its behaviour comes from Menu.
 */
#include "ui/TargetDestroyTuto.h"

#include "platform/engine/Serialization.h"
#include "ui/Body.h"

namespace Menus {

GRAVIK_REGISTER(TargetDestroyTuto, "Menus.TargetDestroyTuto")

} // namespace Menus
