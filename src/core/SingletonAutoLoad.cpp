/*
 * Ties the framework's auto-created service family to application start-up through a hook that
 * scans for types derived from this base.
 */
#include "core/SingletonAutoLoad.h"

#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"

namespace NimbKit::DesignPatterns {

GRAVIK_REGISTER(SingletonAutoLoadBase, "NimbKit.DesignPatterns.SingletonAutoLoad")

int SingletonAutoLoadBase::RunStartupScan() {
    return NimbKit::AutoCreatedServices::Scan(StaticType());
}

namespace {
// Add runs as a side effect of initialising this constant, with true as the stored value.
const bool scanRegistered =
    (Platform::StartupHooks::Add(-100, "NimbKit.DesignPatterns.SingletonAutoLoad",
                                 [](Platform::Engine&) { SingletonAutoLoadBase::RunStartupScan(); }),
     true);
} // namespace

} // namespace NimbKit::DesignPatterns
