#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// One state-to-camera entry of a StateDrivenCamera.
struct StateDrivenInstruction {
    std::string state;
    Ref<VirtualCameraBase> camera;
    template <class V> void Reflect(V& v) {
        v("state", state);
        v("camera", camera);
    }
};

/// Shows the child camera of the entry whose `state` matches the current state (an animation
/// state name, set with SetState or read every frame from a state source such as an animator);
/// with no match, the first active child. Changes blend with `defaultBlend`.
class StateDrivenCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(StateDrivenCamera, VirtualCameraBase)

public:
    std::vector<StateDrivenInstruction> instructions;
    BlendDefinition defaultBlend{static_cast<int>(BlendStyle::EaseInOut), 0.5f};

    void SetState(std::string state) { currentState = std::move(state); }
    const std::string& CurrentState() const { return currentState; }
    /// Read every frame, before choosing; replaces SetState while set.
    void SetStateSource(std::function<std::string()> source) { stateSource = std::move(source); }
    VirtualCameraBase* LiveChild() const { return blender.Live(); }

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("instructions", instructions);
        v("defaultBlend", defaultBlend);
    }

protected:
    CameraState Compute(float deltaTime) override;
    bool MovesOwnTransform() const override { return false; }

private:
    std::string currentState;
    std::function<std::string()> stateSource;
    std::vector<VirtualCameraBase*> children;
    CameraBlender blender;
};

} // namespace Platform
