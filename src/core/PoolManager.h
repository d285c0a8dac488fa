#pragma once

#include "core/NimbSingleton.h"

namespace NimbPools {

/// The framework singleton under whose object every generic pool puts its holder object, so the
/// holders (and the idle copies in them) share its lifetime. It has no state of its own. A pool
/// that finds no live Manager makes one on a new object (named after this type).
class Manager : public NimbKit::DesignPatterns::Singleton<Manager> {
    GRAVIK_OBJECT(Manager, NimbKit::DesignPatterns::Singleton<Manager>)

public:
    /// The live manager, made on a new object when there is none.
    static Manager& Get();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace NimbPools
