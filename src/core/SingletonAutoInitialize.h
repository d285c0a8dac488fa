#pragma once

#include "core/AutoCreatedServices.h"
#include "core/ExecutionOrder.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace BrelkTools::Core::DesignPatterns {

/// Common base of the tool kit's auto-created services. Before the first scene loads, the start-up
/// scan gives every concrete type derived from it one persistent object named after the type's
/// full name, holding one component of that type.
class SingletonAutoInitializeBase : public Platform::Behaviour {
    GRAVIK_OBJECT(SingletonAutoInitializeBase, Platform::Behaviour)

public:
    static constexpr int executionOrder = NimbKit::ExecutionOrders::autoCreated;

    /// The start-up scan (registered with the application's start-up hooks; safe to run again:
    /// a service that exists is kept). Returns how many services it created.
    static int RunStartupScan();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    SingletonAutoInitializeBase() = default;
};

/// An auto-created service of type T of this family. T declares
/// GRAVIK_OBJECT(T, SingletonAutoInitialize<T>).
template <class T>
using SingletonAutoInitialize = NimbKit::AutoCreatedSingleton<SingletonAutoInitializeBase, T>;

} // namespace BrelkTools::Core::DesignPatterns
