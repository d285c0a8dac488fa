/*
 * Turns a crowd member's touch into the explosion of the linked opponent.
 */
#include "run/combat/InteractableOpponent.h"

#include "platform/engine/Serialization.h"
#include "run/combat/Opponent.h"

namespace Gravik::Interactables {

GRAVIK_REGISTER(InteractableOpponent)

Opponents::Opponent* InteractableOpponent::GetOpponent() const {
    return opponent.Get();
}

void InteractableOpponent::SetOpponent(Opponents::Opponent* value) {
    opponent = value;
}

void InteractableOpponent::SetActive(bool enabled) {
    if (Platform::GameObject* go = triggerInteractableGameObject.Get()) go->SetActive(enabled);
}

void InteractableOpponent::Interact() {
    // Switched off first and in every case, even when the opponent is missing or already dead and
    // nothing explodes.
    SetActive(false);
    if (Opponents::Opponent* o = opponent.Get()) o->Explode();
}

} // namespace Gravik::Interactables
