#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "cameras/Shake.h"
#include "cameras/Transition.h"
#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/rig/Camera.h"
#include "platform/rig/CameraBrain.h"

namespace BrelkTools::CameraManager {

class ManagedCamera;
using ManagedCameraType = ManagedCamera;
using RealCamera = Platform::Camera;

/// The shakes running in this game (one list per engine).
class ShakeList final : public Platform::EngineSubsystem {
public:
    explicit ShakeList(Platform::Engine&) {}
    std::vector<std::unique_ptr<Shake>> shakes;
};

/// The switchboard over the camera rig, on the real camera's object: keeps the managed cameras,
/// makes one of them current with a timed blend (a Transition) and composes the running shakes
/// into the real camera's view matrix after every other update of the frame.
class CameraManager final : public Core::DesignPatterns::Singleton<CameraManager> {
    GRAVIK_OBJECT(CameraManager, Core::DesignPatterns::Singleton<CameraManager>)

public:
    using Callback = std::function<void()>;
    static constexpr float noLimit = std::numeric_limits<float>::infinity();

    Platform::Ref<RealCamera> camera;
    Platform::Ref<Platform::CameraBrain> brain;
    Platform::Ref<CameraTransition> defaultTransition;

    /// The manager if one is registered; never creates one.
    static CameraManager* Existing();

    RealCamera* Camera() const { return camera.Get(); }
    Platform::CameraBrain* Brain() const { return brain.Get(); }
    CameraTransition* DefaultTransition() const { return defaultTransition.Get(); }
    ManagedCameraType* CurrentManagedCamera() const;
    /// Registered cameras in registration order (destroyed ones are dropped).
    const std::vector<Platform::Ref<ManagedCameraType>>& ManagedCamera();
    /// The running (or last) transition: a private copy.
    CameraTransition* CurrentTransition() const { return currentTransition.get(); }
    /// The running shakes, oldest first.
    static std::vector<std::unique_ptr<Shake>>& Shakes();

    /// The last registered camera whose object is named `name`; null and the error
    /// "Unable to find camera <name>!" when there is none.
    ManagedCameraType* GetManagedCamera(std::string_view name);
    /// Null and the error "Unable to find camera at index <index>!" when out of range.
    ManagedCameraType* GetManagedCamera(int index);
    void AddManagedCamera(ManagedCameraType* managed);
    /// Also forgets it as the current camera.
    void RemoveManagedCamera(ManagedCameraType* managed);

    /// Switches to `target` with a private copy of `transition` (the default transition when
    /// null). A switch to the current camera does nothing (its callback never runs); a running
    /// transition is superseded without its callback.
    void Transition(ManagedCameraType* target, CameraTransition* transition, Callback callback = nullptr);
    void Transition(ManagedCameraType* target, float duration, Callback callback = nullptr);
    void Transition(ManagedCameraType* target, float duration, int style, Callback callback = nullptr);
    void Transition(ManagedCameraType* target, float duration, const Platform::Curve& curve,
                    Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration,
                           Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, int style, Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration, int style,
                           Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, const Platform::Curve& curve,
                           Callback callback = nullptr);
    void TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration,
                           const Platform::Curve& curve, Callback callback = nullptr);
    /// min(distance from the target's rig camera to the real camera ÷ speed, maxDuration). A speed
    /// that is not positive logs a warning and gives maxDuration (0 when unbounded).
    float DurationFromSpeed(ManagedCameraType* target, float speed, float maxDuration = noLimit);
    /// Rescales the rig's running blend (see Transition::UpdateDuration).
    void UpdateCurrentTransitionDuration(float duration, CameraTransition::UpdateDurationTypes type =
                                                             CameraTransition::UpdateDurationTypes::Both);

    /// Starts a private copy of `shake`; returns a handle to the running copy (owned by the list),
    /// which reads as empty once the shake has ended and left the list (empty too when the copy
    /// could not be made).
    Platform::Ref<Shake> ShakePlay(const Shake& shake);
    Platform::Ref<Shake> ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise,
                                   Platform::Vec3 moveExtent, Platform::Vec3 rotateExtent, float speed);
    Platform::Ref<Shake> ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise,
                                   Platform::Vec3 moveExtent, Platform::Vec3 rotateExtent, float speed,
                                   float duration);
    void ShakeStopAll(bool immediate = false);
    /// This frame's composition of the shakes into the camera's view (run by the late hook).
    void ComposeShakes();

    void Awake() override;
    void OnDestroy() override;
    /// Takes the camera and the brain from this object.
    void Reset();

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("camera", camera);
        v("brain", brain);
        v("defaultTransition", defaultTransition);
    }

private:
    std::unique_ptr<CameraTransition> currentTransition;
    std::unique_ptr<CameraTransition> retired;
    Platform::Ref<ManagedCameraType> currentManagedCamera;
    std::vector<Platform::Ref<ManagedCameraType>> managedCameras;
    Platform::HookHandle shakeHook;
    static inline Platform::Ref<CameraManager> existing;
};

} // namespace BrelkTools::CameraManager
