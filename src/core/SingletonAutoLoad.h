#pragma once

#include "core/AutoCreatedServices.h"
#include "core/ExecutionOrder.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace NimbKit::DesignPatterns {

/// Common base of the framework's auto-created services. Before the first scene loads, the start-up
/// scan gives every concrete type derived from it one persistent object named after the type's
/// full name, holding one component of that type.
class SingletonAutoLoadBase : public Platform::Behaviour {
    GRAVIK_OBJECT(SingletonAutoLoadBase, Platform::Behaviour)

public:
    static constexpr int executionOrder = NimbKit::ExecutionOrders::autoCreated;

    /// The start-up scan (registered with the application's start-up hooks; safe to run again:
    /// a service that exists is kept). Returns how many services it created.
    static int RunStartupScan();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    SingletonAutoLoadBase() = default;
};

/// An auto-created service of type T of this family. T declares
/// GRAVIK_OBJECT(T, SingletonAutoLoad<T>).
template <class T> using SingletonAutoLoad = NimbKit::AutoCreatedSingleton<SingletonAutoLoadBase, T>;

} // namespace NimbKit::DesignPatterns
