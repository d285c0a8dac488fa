#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Curve.h"

namespace BrelkTools::CameraManager {

class ManagedCamera;
class CameraManager;

/// A camera switch: the rig blends from one managed camera to another over `duration` seconds
/// with blend style `style` (the rig's blend kinds, 1 ease in-out ... 7 custom `curve`), and the
/// callback runs once `duration` seconds of real time have passed. The manager plays private
/// copies; the asset itself is never changed.
class Transition : public Platform::Asset {
    GRAVIK_OBJECT(Transition, Platform::Asset)

public:
    enum class UpdateDurationTypes : std::int32_t { Both = 0, Shorter = 1, Longer = 2 };
    using Callback = std::function<void()>;

    float duration = 0.5f;
    int style = 1;
    Platform::Curve curve = Platform::Curve::Linear(0, 0, 1, 1);
    Platform::Ref<ManagedCamera> managedCameraOut;
    Platform::Ref<ManagedCamera> managedCameraIn;
    Callback callback;
    Platform::RoutineHandle waitHandle;
    float progression = 0;

    float Duration() const { return duration; }
    int Style() const { return style; }
    const Platform::Curve& Curve() const { return curve; }

    /// A transition made in code with a blend style (1: ease in-out).
    static std::unique_ptr<Transition> Create(float duration, int style = 1);
    /// A transition made in code with a custom blend curve (style 7).
    static std::unique_ptr<Transition> Create(float duration, const Platform::Curve& curve);

    /// Sets the rig brain's default blend to this transition, deactivates `cameraOut` (rig priority
    /// -1) and activates `cameraIn` (priority 1), then waits `duration` seconds of real time on the
    /// manager before `callback`. With either camera missing (the first switch) it completes at
    /// once. The manager keeps this object alive while the wait runs.
    void Play(ManagedCamera* cameraOut, ManagedCamera* cameraIn, Callback callback = nullptr);
    /// While still running: stops the wait, and runs the callback only with `invokeCallback`.
    void Kill(bool invokeCallback = false);
    /// Rescales the rig's running blend to `newDuration` keeping the fraction done: always with
    /// Both, only when no longer than the remaining time with Shorter, only when no shorter with
    /// Longer. Nothing happens without a running blend. The end-of-blend wait is not changed.
    void UpdateDuration(float newDuration, UpdateDurationTypes type = UpdateDurationTypes::Both);
    bool IsPlaying() const { return progression < 1; }

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("duration", duration);
        v("style", style);
        v("curve", curve);
    }

private:
    Platform::Routine EndOfBlendWait(double length);
};

using CameraTransition = Transition;

} // namespace BrelkTools::CameraManager

GRAVIK_ENUM_NAMES(BrelkTools::CameraManager::Transition::UpdateDurationTypes,
                  {BrelkTools::CameraManager::Transition::UpdateDurationTypes::Both, "Both"},
                  {BrelkTools::CameraManager::Transition::UpdateDurationTypes::Shorter, "Shorter"},
                  {BrelkTools::CameraManager::Transition::UpdateDurationTypes::Longer, "Longer"});
