#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace NimbKit::Helpers {

/// A marker that scene files carry on walkable ground; it has no behaviour of its own.
class NavMeshHelper : public Platform::Behaviour {
    GRAVIK_OBJECT(NavMeshHelper, Platform::Behaviour)

public:
    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }
};

} // namespace NimbKit::Helpers
