/*
 * Counts an opponent's lives down on its counter and runs the death when they are used up. Start
 * fills the lives, a shot takes one, and an explosion goes straight to the death without touching
 * the count.
 */
#include "run/combat/OpponentLifeBase.h"

#include <string>

#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace Gravik::Opponents {

void LifeCounter::Show(Platform::Text* indicator, int life) {
    if (indicator) indicator->SetText(std::to_string(life));
}

void LifeCounter::Pop(Platform::Text* indicator, Platform::Tween& pop) {
    pop.Kill();
    if (!indicator) return;
    pop = Platform::Tweens::Scale(indicator->GetTransform(), 1.0f, popDuration)
              .From(Platform::Vec3(popStartScale))
              .SetEase(Platform::Ease::OutBack);
}

void OpponentLifeBase::Start() {
    Opponent::Start();
    // A `life` read through Reflect is overwritten here.
    life = lifeInitial;
    LifeCounter::Show(lifeIndicator.Get(), life);
}

void OpponentLifeBase::OnDestroy() {
    popTween.Kill();
    Opponent::OnDestroy();
}

void OpponentLifeBase::OnShoot() {
    --life;
    LifeCounter::Show(lifeIndicator.Get(), life);
    LifeCounter::Pop(lifeIndicator.Get(), popTween);
    // With `lifeInitial` 3, the first two shots leave 2 and 1 and stop here; the third leaves 0
    // and goes on to the death.
    if (life > 0) return;
    DeathSteps();
    GiveScore();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
    OnLastLife();
}

void OpponentLifeBase::OnExplode() {
    DeathSteps();
    if (Platform::GameObject* visual = visualGameObject.Get()) visual->SetActive(false);
}

} // namespace Gravik::Opponents
