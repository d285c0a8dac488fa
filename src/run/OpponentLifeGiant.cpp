/*
 * Counts a giant's lives down shot by shot, from the value Start sets, and runs its death when
 * none are left. An explosion goes straight to the death steps, whatever lives remain.
 */
#include "run/OpponentLifeGiant.h"

#include "platform/engine/Serialization.h"
#include "run/OpponentLifeDefault.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentLifeGiant)

void OpponentLifeGiant::Start() {
    Opponent::Start();
    life = lifeInitial;
    LifeCounter::Show(lifeIndicator.Get(), life);
}

void OpponentLifeGiant::OnDestroy() {
    // Stops a running pop before the base teardown.
    popTween.Kill();
    Opponent::OnDestroy();
}

void OpponentLifeGiant::OnShoot() {
    --life;
    LifeCounter::Show(lifeIndicator.Get(), life);
    LifeCounter::Pop(lifeIndicator.Get(), popTween);
    // With 3 lives, the first two shots leave 2 and 1 and return here; the third goes on to the
    // death.
    if (life > 0) return;
    DeathSteps();
    GiveScore();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
    Release(opponents);
}

void OpponentLifeGiant::OnExplode() {
    DeathSteps();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
}

} // namespace Gravik::Opponents
