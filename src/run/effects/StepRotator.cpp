/*
 * Drives a looping linear tween from 0 to a full turn and rounds each value down to a whole step
 * before writing it as the local z angle. Enabling starts the tween and disabling kills it.
 */
#include "run/effects/StepRotator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace Utils {

GRAVIK_REGISTER(StepRotator)

void StepRotator::Apply(float angle) {
    float step = 360.0f / static_cast<float>(std::max(rotateStep, 1));
    // With 8 steps a step is 45 degrees, so 100 becomes 90. Floor rounds towards minus infinity,
    // so on a left turn -10 already shows as -45.
    float snapped = std::floor(angle / step) * step;
    GetTransform().SetLocalEulerAngles(Platform::Vec3(0, 0, snapped));
}

void StepRotator::OnEnable() {
    // Dropping the earlier handle first keeps two tweens from writing the same angle.
    rotateTweener.Kill();
    float turn = std::isfinite(rotateSpeed) && rotateSpeed > 0 ? rotateSpeed : 1.0f;
    float end = rotationDirection == RotationDirections::Left ? -360.0f : 360.0f;
    Platform::Ref<StepRotator> self(this);
    Apply(0);
    rotateTweener = Platform::Tweens::Value(0.0f, end, turn,
                                            [self](float angle) {
                                                if (StepRotator* r = self.Get()) r->Apply(angle);
                                            })
                        .SetEase(Platform::Ease::Linear)
                        .SetLoops(-1, Platform::LoopType::Incremental)
                        .SetLink(this);
}

void StepRotator::OnDisable() {
    rotateTweener.Kill();
}

} // namespace Utils
