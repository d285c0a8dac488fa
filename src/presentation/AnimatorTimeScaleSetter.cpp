/*
 * Passes clock scale changes on to an animator's speed, doing nothing when there is no animator.
 */
#include "presentation/AnimatorTimeScaleSetter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace NimbTimes::TimeScaleSetters {

GRAVIK_REGISTER(AnimatorTimeScaleSetter)

void AnimatorTimeScaleSetter::Awake() {
    // An animator already assigned is kept.
    if (!animator.WasSet()) animator = GetGameObject().GetComponent<Platform::Animator>();
}

void AnimatorTimeScaleSetter::OnTimeScaleChange(float scaleTime) {
    if (Platform::Animator* a = animator.Get()) a->SetSpeed(scaleTime);
}

} // namespace NimbTimes::TimeScaleSetters
