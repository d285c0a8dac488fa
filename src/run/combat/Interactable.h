#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace Gravik::Interactables {

enum class InteractableTypes : std::int32_t { Final = 0, Opponent = 1 };

/// Something a running crowd member can touch: each member sweeps a sphere along its path every
/// physics step and calls Interact() on the interactable found on (or above) every collider hit.
class Interactable : public Platform::Behaviour {
    GRAVIK_OBJECT(Interactable, Platform::Behaviour)

public:
    virtual InteractableTypes InteractableType() const = 0;
    /// A crowd member touched this.
    virtual void Interact() = 0;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    Interactable() = default;
};

} // namespace Gravik::Interactables

GRAVIK_ENUM_NAMES(Gravik::Interactables::InteractableTypes,
                  {Gravik::Interactables::InteractableTypes::Final, "Final"},
                  {Gravik::Interactables::InteractableTypes::Opponent, "Opponent"});
