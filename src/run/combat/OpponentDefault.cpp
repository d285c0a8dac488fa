/*
 * Builds both deaths of the ordinary opponent from the same inherited steps in the same order,
 * with the score and the splash added only for a shot.
 */
#include "run/combat/OpponentDefault.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Serialization.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentDefault)

void OpponentDefault::OnEnable() {
    Opponent::OnEnable();
    // One random number fills all three axes, so the model keeps its proportions; each enabling
    // draws a new one.
    if (Platform::GameObject* visual = visualGameObject.Get())
        visual->GetTransform().SetLocalScale(Platform::Vec3(scaleRange.Random()));
}

void OpponentDefault::OnShoot() {
    DeathSteps();
    GiveScore();
    if (Platform::ParticleSystem* splash = splashParticle.Get()) splash->Play();
    Fall();
    Darken();
}

void OpponentDefault::OnExplode() {
    DeathSteps();
    Fall();
    Darken();
}

} // namespace Gravik::Opponents
