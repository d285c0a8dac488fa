#pragma once

#include <vector>

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// The weighted mean of its child cameras: `weights[i]` for the i-th active child camera
/// (missing or negative weights count as 0; all zero shows the first child).
class MixingCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(MixingCamera, VirtualCameraBase)

public:
    std::vector<float> weights;

    float Weight(int index) const;
    void SetWeight(int index, float weight);

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("weights", weights);
    }

protected:
    CameraState Compute(float deltaTime) override;
    bool MovesOwnTransform() const override { return false; }

private:
    std::vector<VirtualCameraBase*> children;
};

} // namespace Platform
