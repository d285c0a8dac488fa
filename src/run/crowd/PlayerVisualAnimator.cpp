/*
 * Update works out one smoothed weight per frame and OnAnimatorIK applies it to both hands, so
 * they blend together. The weight and its velocity carry over between frames, because the damping
 * continues from both.
 */
#include "run/crowd/PlayerVisualAnimator.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "run/crowd/PlayerVisual.h"

namespace Gravik::Games {

GRAVIK_REGISTER(PlayerVisualAnimator)

void PlayerVisualAnimator::Update() {
    float target = shootPosition ? 1.0f : 0.0f;
    float dt = NimbTime::Delta();
    // Written as a negated test so that NaN is caught too; weight and velocity then stay as they
    // were.
    if (!(std::isfinite(dt) && dt > 0)) return;
    shootPositionFactor = Platform::Math::SmoothDamp(shootPositionFactor, target, shootPositionVelocity,
                                                     shootPositionSmoothTime, dt);
    // A NaN would feed itself back through the damping on later frames, so the weight snaps to its
    // target and the velocity restarts at 0.
    if (!std::isfinite(shootPositionFactor)) {
        shootPositionFactor = target;
        shootPositionVelocity = 0;
    }
    shootPositionFactor = Platform::Math::Clamp01(shootPositionFactor);
}

void PlayerVisualAnimator::OnAnimatorIK(int) {
    if (PlayerVisual* visual = playerVisual.Get()) visual->UpdateShootForward();
    Platform::Animator* a = animator.Get();
    if (!a) return;
    auto setGoal = [&](Platform::AvatarIKGoal goal, Platform::Transform* grip) {
        if (!grip) return;
        a->SetIKPosition(goal, grip->Position());
        a->SetIKRotation(goal, grip->Rotation());
        a->SetIKPositionWeight(goal, shootPositionFactor);
        a->SetIKRotationWeight(goal, shootPositionFactor);
    };
    setGoal(Platform::AvatarIKGoal::RightHand, rightHandTransform.Get());
    setGoal(Platform::AvatarIKGoal::LeftHand, leftHandTransform.Get());
}

} // namespace Gravik::Games
