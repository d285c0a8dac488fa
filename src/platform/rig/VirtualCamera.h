#pragma once

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// The plain virtual camera: placed at the follow target plus `followOffset` turned by the
/// target's rotation (without a follow target, where its own transform is), aimed at the look-at
/// target (without one, its own rotation).
class VirtualCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(VirtualCamera, VirtualCameraBase)

public:
    Vec3 followOffset{0, 0, -10};
    float fieldOfView = 60;

    const Vec3& FollowOffset() const { return followOffset; }
    void SetFollowOffset(const Vec3& value) { followOffset = value; }
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float value) { fieldOfView = value; }

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("followOffset", followOffset);
        v("fieldOfView", fieldOfView);
    }

protected:
    CameraState Compute(float deltaTime) override;
};

} // namespace Platform
