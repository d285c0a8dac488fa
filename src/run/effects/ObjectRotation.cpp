/*
 * Runs two endless tweens, a turn and a bob, timed from the same loop length. Start only schedules
 * Begin after a random wait, which puts objects started together out of step. The tween handles
 * are kept so that OnDestroy can kill whichever are running.
 */
#include "run/effects/ObjectRotation.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace NimbKit::Helpers {

GRAVIK_REGISTER(ObjectRotation)

namespace {
float Loop(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 1.0f;
}
} // namespace

void ObjectRotation::Start() {
    // With a 2 s loop the wait is 0 to 1 s, a full turn takes 2 s and each leg of the bob 1 s.
    float wait = Platform::Random::Range(0.0f, Loop(loopDuration) * 0.5f);
    Platform::Ref<ObjectRotation> self(this);
    delay = Platform::Tweens::DelayedCall(
                wait,
                [self] {
                    if (ObjectRotation* o = self.Get()) o->Begin();
                },
                true)
                .SetLink(this);
}

void ObjectRotation::Begin() {
    float loop = Loop(loopDuration);
    Platform::Transform& t = GetTransform();
    t.SetLocalEulerAngles(Platform::Vec3(0));
    // 360 degrees is the same pose as 0, so the restart does not show, and linear easing keeps the
    // speed even across it.
    turn = Platform::Tweens::LocalRotate(t, Platform::Vec3(0, 360, 0), loop)
               .SetEase(Platform::Ease::Linear)
               .SetLoops(-1, Platform::LoopType::Restart);
    Platform::Vec3 p = t.LocalPosition();
    // The height is zeroed before the tween is made, so the bob starts from local height 0
    // wherever the object was placed.
    t.SetLocalPosition(Platform::Vec3(p.x, 0, p.z));
    bob = Platform::Tweens::LocalMoveAxis(t, 1, moveUpDistance, loop * 0.5f)
              .SetEase(Platform::Ease::InOutSine)
              .SetLoops(-1, Platform::LoopType::Yoyo);
}

void ObjectRotation::OnDestroy() {
    delay.Kill();
    turn.Kill();
    bob.Kill();
}

} // namespace NimbKit::Helpers
