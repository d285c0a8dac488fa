#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "run/combat/Interactable.h"

namespace Gravik::Opponents {
class Opponent;
}

namespace Gravik::Interactables {

/// An opponent's contact volume: a crowd member that touches it makes the opponent explode (and
/// dies itself, on the member's side).
class InteractableOpponent : public Interactable {
    GRAVIK_OBJECT(InteractableOpponent, Interactable)

public:
    InteractableTypes InteractableType() const override { return InteractableTypes::Opponent; }
    /// Switches the contact volume off, then makes the opponent explode (a dead or missing
    /// opponent does nothing more).
    void Interact() override;
    /// Activates or deactivates the object carrying the contact volume (nothing when unset).
    void SetActive(bool enabled);

    Platform::GameObject* TriggerInteractableGameObject() const {
        return triggerInteractableGameObject.Get();
    }
    Opponents::Opponent* GetOpponent() const;
    void SetOpponent(Opponents::Opponent* value);
    void SetTriggerInteractableGameObject(Platform::GameObject* value) {
        triggerInteractableGameObject = value;
    }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("triggerInteractableGameObject", triggerInteractableGameObject);
        v("opponent", opponent);
    }

private:
    Platform::Ref<Platform::GameObject> triggerInteractableGameObject;
    Platform::Ref<Opponents::Opponent> opponent;
};

} // namespace Gravik::Interactables
