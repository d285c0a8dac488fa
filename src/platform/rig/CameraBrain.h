#pragma once

#include "platform/engine/Component.h"
#include "platform/rig/CameraBlend.h"

namespace Platform {

class VirtualCameraBase;

/// Sits on the real camera's object. Every late frame it follows the rig's best virtual camera
/// (highest priority, ties to the most recently enabled), blending with `defaultBlend` whenever
/// that camera changes, and puts its object (and the Camera's field of view) where the result
/// says. With no virtual camera it leaves the camera where it is.
class CameraBrain final : public Behaviour {
    GRAVIK_OBJECT(CameraBrain, Behaviour)

public:
    BlendDefinition defaultBlend;
    /// Blend on real time instead of scaled time.
    bool ignoreTimeScale = false;

    const BlendDefinition& DefaultBlend() const { return defaultBlend; }
    void SetDefaultBlend(const BlendDefinition& value) { defaultBlend = value; }
    /// The camera followed now (the target of a running blend), or null.
    VirtualCameraBase* ActiveVirtualCamera() const { return blender.Live(); }
    /// The running blend, or null when none runs or it has finished.
    CameraBlend* ActiveBlend() { return blender.ActiveBlend(); }
    bool IsBlending() { return ActiveBlend() != nullptr; }
    /// The state given to the camera at the last update.
    const CameraState& OutputState() const { return blender.Output(); }

    /// One update of `deltaTime` seconds; the rig calls it every late frame.
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("defaultBlend", defaultBlend);
        v("ignoreTimeScale", ignoreTimeScale);
    }

private:
    CameraBlender blender;
};

} // namespace Platform
