#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace BrelkTools::Menus::Foundations {

/// Idle pulsing: from alpha 1 − `fadeDelta` and scale 1 − `scaleDelta` up to 1 and back,
/// `frequency` seconds a full beat, forever. Either reference may be empty (that half is
/// skipped). A frequency that is not above 0 warns and leaves the look as it is.
class Pulse : public Platform::Behaviour {
    GRAVIK_OBJECT(Pulse, Platform::Behaviour)

public:
    /// Builds and plays the loop; with `randomStart`, from a random point of its first half beat.
    void Awake() override;
    void OnDestroy() override;

    /// The time the loop started from (0 without `randomStart`).
    float StartTime() const { return startTime; }
    const Platform::Tween& Sequence() const { return sequence; }

    float frequency = 1;
    float fadeDelta = 0;
    float scaleDelta = 0;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Transform> transform;
    bool randomStart = false;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("frequency", frequency);
        v("fadeDelta", fadeDelta);
        v("scaleDelta", scaleDelta);
        v("canvasGroup", canvasGroup);
        v("transform", transform);
        v("randomStart", randomStart);
    }

protected:
    /// False when the loop cannot be built; with `warn`, says so in one line.
    bool ValidFrequency(bool warn) const;

    float startTime = 0;
    Platform::Tween sequence;
};

/// A pulse that also rocks its transform about the forward axis from −`rotationDelta` to
/// +`rotationDelta` degrees and back, a full swing every `frequency` seconds.
class PulseRotation final : public Pulse {
    GRAVIK_OBJECT(PulseRotation, Pulse)

public:
    void Awake() override;
    void OnDestroy() override;

    const Platform::Tween& SequenceRotation() const { return sequenceRotation; }

    float rotationDelta = 0;

    template <class V> void Reflect(V& v) {
        Pulse::Reflect(v);
        v("rotationDelta", rotationDelta);
    }

private:
    Platform::Tween sequenceRotation;
};

} // namespace BrelkTools::Menus::Foundations
