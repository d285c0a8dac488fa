#pragma once

#include "platform/engine/Component.h"

namespace Platform {

/// Lets pointers hit the graphics of the root canvas on its object (see CanvasSystem::Raycast).
class GraphicRaycaster final : public Behaviour {
    GRAVIK_OBJECT(GraphicRaycaster, Behaviour)

public:
    template <class V> void Reflect(V& v) { Behaviour::Reflect(v); }
};

} // namespace Platform
