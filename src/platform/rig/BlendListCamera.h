#pragma once

#include <vector>

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// One step of a BlendListCamera: blend into `camera` with `blend` (the first step cuts), then
/// hold it `hold` seconds.
struct BlendListInstruction {
    Ref<VirtualCameraBase> camera;
    float hold = 0;
    BlendDefinition blend;
    template <class V> void Reflect(V& v) {
        v("camera", camera);
        v("hold", hold);
        v("blend", blend);
    }
};

/// Plays its steps in order from the moment it is enabled, staying on the last one, or starting
/// over (blending into the first with its blend) with `loop`.
class BlendListCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(BlendListCamera, VirtualCameraBase)

public:
    std::vector<BlendListInstruction> instructions;
    bool loop = false;

    /// Index of the step shown now (-1 with no steps).
    int CurrentInstruction() const { return current; }
    float Elapsed() const { return elapsed; }

    void OnEnable() override;

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("instructions", instructions);
        v("loop", loop);
    }

protected:
    CameraState Compute(float deltaTime) override;
    bool MovesOwnTransform() const override { return false; }

private:
    float elapsed = 0;
    int current = -1;
    CameraBlender blender;
};

} // namespace Platform
