#pragma once

#include "core/Range.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace NimbKit::Helpers {

/// Scatters a decoration at random around where it was placed (world space): when it wakes it
/// keeps its world pose as the default, moves to default + default rotation * (x, 0, z) with x
/// drawn from `randomPosX` and z from `randomPosZ`, and turns about its own up axis by an angle
/// drawn from `randomRotY` (degrees). It can tween back to the defaults.
class ObjectRandom : public Platform::Behaviour {
    GRAVIK_OBJECT(ObjectRandom, Platform::Behaviour)

public:
    Platform::Vec3 defaultPosition{0};
    Platform::Quat defaultRotation{1, 0, 0, 0};
    Range randomPosX;
    Range randomPosZ;
    Range randomRotY;

    void Awake() override;
    /// Back to the default world position over `duration` s (InOutSine).
    void GoToDefaultPosition(float duration);
    /// Back to the default world rotation over `duration` s (InOutSine).
    void GoToDefaultRotation(float duration);

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("defaultPosition", defaultPosition);
        v("defaultRotation", defaultRotation);
        v("randomPosX", randomPosX);
        v("randomPosZ", randomPosZ);
        v("randomRotY", randomRotY);
    }
};

} // namespace NimbKit::Helpers
