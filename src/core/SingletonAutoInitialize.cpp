/*
 * Ties the tool kit's auto-created service family to application start-up: a static initialiser
 * registers a hook that scans for types derived from this base.
 */
#include "core/SingletonAutoInitialize.h"

#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns {

GRAVIK_REGISTER(SingletonAutoInitializeBase, "BrelkTools.Core.DesignPatterns.SingletonAutoInitialize")

int SingletonAutoInitializeBase::RunStartupScan() {
    return NimbKit::AutoCreatedServices::Scan(StaticType());
}

namespace {
// The comma expression drops Add's result and yields true, so initialising this constant performs
// the registration.
const bool scanRegistered =
    (Platform::StartupHooks::Add(-100, "BrelkTools.Core.DesignPatterns.SingletonAutoInitialize",
                                 [](Platform::Engine&) { SingletonAutoInitializeBase::RunStartupScan(); }),
     true);
} // namespace

} // namespace BrelkTools::Core::DesignPatterns
