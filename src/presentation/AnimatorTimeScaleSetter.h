#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Object.h"
#include "presentation/TimeScaleSetter.h"

namespace NimbTimes::TimeScaleSetters {

/// Plays an animator at its clock's scale: the animator's speed is the clock's scale. With no
/// animator assigned it drives the one on its own object.
class AnimatorTimeScaleSetter final : public TimeScaleSetter {
    GRAVIK_OBJECT(AnimatorTimeScaleSetter, TimeScaleSetter)

public:
    Platform::Ref<Platform::Animator> animator;

    void Awake() override;
    void OnTimeScaleChange(float scaleTime) override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("animator", animator);
    }
};

} // namespace NimbTimes::TimeScaleSetters
