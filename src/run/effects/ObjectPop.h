#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace NimbKit::Helpers {

/// A marker that scene files carry on objects that pop in; it has no behaviour of its own.
class ObjectPop : public Platform::Behaviour {
    GRAVIK_OBJECT(ObjectPop, Platform::Behaviour)

public:
    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }
};
} // namespace NimbKit::Helpers
