#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace Platform {

class VirtualCameraBase;
class CameraBrain;

/// The rig's per-engine registry: enabled virtual cameras and brains. Every late frame, in
/// EngineStage::AfterLate (order HookOrder::CameraRig), each enabled brain picks its camera and poses
/// its real camera.
class CameraRig final : public EngineSubsystem {
public:
    explicit CameraRig(Engine& engine);
    ~CameraRig() override;
    /// The current engine's rig (created on first use).
    static CameraRig& Current();

    void Register(VirtualCameraBase& camera);
    void Unregister(VirtualCameraBase& camera);
    void RegisterBrain(CameraBrain& brain);
    void UnregisterBrain(CameraBrain& brain);
    std::uint64_t NextSerial() { return ++serial; }

    /// The candidate with the highest priority (ties: most recently enabled), or null. Cameras
    /// that are children of another virtual camera are not candidates.
    VirtualCameraBase* Best();
    /// Enabled top-level and child cameras, in enabling order.
    const std::vector<Ref<VirtualCameraBase>>& Cameras() const { return cameras; }

    /// True inside the late step; `StepId` numbers the steps.
    bool InStep() const { return inStep; }
    std::uint64_t StepId() const { return stepId; }
    /// Runs the brains now (what the late-frame hook does).
    void LateStep();

private:
    Engine& engine;
    std::vector<Ref<VirtualCameraBase>> cameras;
    std::vector<Ref<CameraBrain>> brains;
    std::uint64_t serial = 0;
    std::uint64_t stepId = 0;
    bool inStep = false;
    HookHandle hook;
};

} // namespace Platform
