/*
 * Builds endless back-and-forth tweens once, at Awake, and kills them at destruction.
 * PulseRotation adds a second loop to the one of Pulse and starts it at the same offset, so the
 * base Awake must run first to draw startTime.
 */
#include "ui/Pulse.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::Menus::Foundations {

using namespace Platform;

GRAVIK_REGISTER(Pulse, "BrelkTools.Menus.Foundations.Pulse")
GRAVIK_REGISTER(PulseRotation, "BrelkTools.Menus.Foundations.PulseRotation")

bool Pulse::ValidFrequency(bool warn) const {
    // The finite test also turns away infinity, which would pass the comparison with 0.
    if (std::isfinite(frequency) && frequency > 0) return true;
    if (warn)
        Log::Warning("Pulse '{}': frequency {} is not above 0, it does not pulse", GetGameObject().Name(),
                     frequency);
    return false;
}

// The sequence holds only the rising half and Yoyo plays it backwards for the fall: a frequency of
// 2 rises for 1 second and falls for 1. Alpha and scale are set first because the tweens start
// from the current values.
void Pulse::Awake() {
    Behaviour::Awake();
    if (!ValidFrequency(true)) return;
    const float half = frequency / 2;
    Platform::Sequence s = Tweens::NewSequence();
    bool any = false;
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1 - fadeDelta);
        s.Join(Tweens::Fade(*group, 1.0f, half).SetEase(Ease::InOutSine));
        any = true;
    }
    if (Transform* t = transform.Get()) {
        t->SetLocalScale(Vec3(1 - scaleDelta));
        s.Join(Tweens::Scale(*t, 1.0f, half).SetEase(Ease::InOutSine));
        any = true;
    }
    if (!any) {
        s.Kill();
        return;
    }
    s.SetLoops(-1, LoopType::Yoyo).SetLink(this);
    sequence = s;
    startTime = randomStart ? Random::Range(0.0f, half) : 0.0f;
    if (startTime > 0) sequence.Goto(startTime, true);
}

void Pulse::OnDestroy() {
    sequence.Kill();
    Behaviour::OnDestroy();
}

void PulseRotation::Awake() {
    Pulse::Awake();
    // No warning here, as the base Awake has already given it.
    if (!ValidFrequency(false)) return;
    Transform* t = transform.Get();
    if (!t) return;
    Ref<Transform> target = t;
    const float delta = rotationDelta;
    Platform::Sequence s = Tweens::NewSequence();
    // One leg lasts the whole frequency, not half: with frequency 1 and delta 10 it goes from -10
    // to 10 in 1 second and is back at 2.
    s.Append(Tweens::Value(-delta, delta, frequency, [target](float angle) {
                 if (Transform* tr = target.Get()) tr->SetLocalEulerAngles(Vec3(0, 0, angle));
             }).SetEase(Ease::InOutQuad));
    s.SetLoops(-1, LoopType::Yoyo).SetLink(this);
    sequenceRotation = s;
    if (startTime > 0) sequenceRotation.Goto(startTime, true);
}

void PulseRotation::OnDestroy() {
    sequenceRotation.Kill();
    Pulse::OnDestroy();
}

} // namespace BrelkTools::Menus::Foundations
