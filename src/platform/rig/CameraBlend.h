#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Curve.h"

namespace Platform {

class VirtualCameraBase;

/// What a virtual camera asks of the real one: a pose and a vertical field of view.
struct CameraState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;

    /// Position and field of view interpolated, rotation spherically; `t` is not clamped.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// The shapes of a blend, stored in data as their integer values.
enum class BlendStyle : int {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,
    EaseOut = 3,
    HardIn = 4,
    HardOut = 5,
    Linear = 6,
    Custom = 7,
};

/// How to blend into a camera: `style` is a BlendStyle value (0 cut ... 7 custom curve), `time`
/// the duration in seconds, `customCurve` the weight over 0..1 for style 7.
struct BlendDefinition {
    int style = static_cast<int>(BlendStyle::EaseInOut);
    float time = 2;
    Curve customCurve = Curve::Linear(0, 0, 1, 1);

    /// Blend weight (0..1) at `fraction` of the blend. Unknown styles ease in and out.
    float Weight(float fraction) const;
    /// A cut or a blend of no length switches at once.
    bool IsCut() const;

    template <class V> void Reflect(V& v) {
        v("style", style);
        v("time", time);
        v("customCurve", customCurve);
    }
};

/// A running blend from one camera (or a frozen state) to another. Its time may be rescaled in
/// place: set `timeBlended` and `duration`.
struct CameraBlend {
    Ref<VirtualCameraBase> from; ///< empty: blending from `fromState`, a snapshot
    Ref<VirtualCameraBase> to;
    CameraState fromState;
    BlendDefinition definition;
    float timeBlended = 0;
    float duration = 0;

    bool IsComplete() const { return !(timeBlended < duration); }
    float Weight() const;
};

/// Follows one live camera at a time and blends when it changes: used by the brain and by the
/// cameras that choose between child cameras.
class CameraBlender {
public:
    /// Advances by `deltaTime` with `next` as the live camera; a change of camera starts a blend
    /// with `definition`. Returns the blended state (the last state when there is no camera).
    const CameraState& Step(VirtualCameraBase* next, const BlendDefinition& definition, float deltaTime);
    VirtualCameraBase* Live() const;
    /// The running blend, or null (none, or finished).
    CameraBlend* ActiveBlend() { return blending ? &blend : nullptr; }
    const CameraState& Output() const { return output; }
    /// Forgets the live camera: the next one is cut to.
    void Reset();

private:
    Ref<VirtualCameraBase> live;
    CameraBlend blend;
    bool blending = false;
    bool hadCamera = false;
    CameraState output;
};

} // namespace Platform
