#pragma once

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// Orbits its follow target: `radius` behind and `height` above it, turned `orbitAngle` degrees
/// about world up (plus the target's heading with `followTargetHeading`), aimed at the look-at
/// target, or at the follow target when there is none.
class FreeLookCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(FreeLookCamera, VirtualCameraBase)

public:
    float radius = 10;
    float height = 3;
    float orbitAngle = 0;
    bool followTargetHeading = false;
    float fieldOfView = 60;

    /// Turns the orbit by `degrees`.
    void Orbit(float degrees) { orbitAngle = std::fmod(orbitAngle + degrees, 360.0f); }

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("radius", radius);
        v("height", height);
        v("orbitAngle", orbitAngle);
        v("followTargetHeading", followTargetHeading);
        v("fieldOfView", fieldOfView);
    }

protected:
    CameraState Compute(float deltaTime) override;
};

} // namespace Platform
