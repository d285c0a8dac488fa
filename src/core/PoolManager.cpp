/*
 * Looks up the live singleton that parents pool holders, creating it when absent.
 */
#include "core/PoolManager.h"

#include "platform/engine/Serialization.h"

namespace NimbPools {

GRAVIK_REGISTER(Manager)

Manager& Manager::Get() {
    if (Manager* live = Instance()) return *live;
    Instantiate();
    return *Instance();
}

} // namespace NimbPools
