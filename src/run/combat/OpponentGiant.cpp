/*
 * Composes the giant's two deaths from inherited steps: both hide the model, but only a shot
 * scores and hands the contained opponents to Release.
 */
#include "run/combat/OpponentGiant.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentGiant)

void OpponentGiant::OnShoot() {
    DeathSteps();
    GiveScore();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
    Release(opponents);
}

void OpponentGiant::OnExplode() {
    DeathSteps();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
}

} // namespace Gravik::Opponents
