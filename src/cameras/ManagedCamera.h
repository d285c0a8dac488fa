#pragma once

#include <functional>

#include "cameras/Transition.h"
#include "core/ExecutionOrder.h"
#include "platform/engine/Component.h"
#include "platform/rig/BlendListCamera.h"
#include "platform/rig/ClearShotCamera.h"
#include "platform/rig/FreeLookCamera.h"
#include "platform/rig/MixingCamera.h"
#include "platform/rig/StateDrivenCamera.h"
#include "platform/rig/VirtualCamera.h"

namespace BrelkTools::CameraManager {

/// A virtual camera of the rig that the CameraManager can switch to. It registers with the
/// manager when it wakes (rig priority -1; its object stays active only with `stayActivate`),
/// becomes current at once with `setCurrentAtAwake`, and leaves the manager when destroyed.
/// Its transition calls forward to the manager with this camera as the target.
class ManagedCamera : public Platform::Behaviour {
    GRAVIK_OBJECT(ManagedCamera, Platform::Behaviour)

public:
    using Callback = std::function<void()>;
    static constexpr int executionOrder = NimbKit::ExecutionOrders::managedCamera;

    Platform::Ref<CameraTransition> defaultTransition;
    bool activate = true;
    bool stayActivate = false;
    bool setCurrentAtAwake = false;
    Platform::Ref<Platform::VirtualCameraBase> rigCamera;

    CameraTransition* DefaultTransition() const { return defaultTransition.Get(); }
    Platform::VirtualCameraBase* RigCamera() const { return rigCamera.Get(); }

    /// Runs OnActivate and activates the object when the camera was not active (or with `awake`).
    void Activate(bool awake = false);
    /// Runs OnDeactivate and, unless `stayActivate`, deactivates the object when it was active.
    void Deactivate();

    /// To this camera with its own default transition, else the manager's.
    void Transition(Callback callback = nullptr);
    void Transition(CameraTransition* transition, Callback callback);
    void Transition(float duration, Callback callback = nullptr);
    void Transition(float duration, int style, Callback callback = nullptr);
    void Transition(float duration, const Platform::Curve& curve, Callback callback = nullptr);
    void TransitionBySpeed(float speed, Callback callback = nullptr);
    void TransitionBySpeed(float speed, float maxDuration, Callback callback = nullptr);
    void TransitionBySpeed(float speed, int style, Callback callback = nullptr);
    void TransitionBySpeed(float speed, float maxDuration, int style, Callback callback = nullptr);
    void TransitionBySpeed(float speed, const Platform::Curve& curve, Callback callback = nullptr);
    void TransitionBySpeed(float speed, float maxDuration, const Platform::Curve& curve,
                           Callback callback = nullptr);

    /// The wake-up step: registration (see the class comment). Overrides call it first.
    void Awake() override;
    void OnDestroy() override;
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    /// Finds the rig camera on this object; run when the component wakes without one.
    virtual void Reset();

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("defaultTransition", defaultTransition);
        v("activate", activate);
        v("stayActivate", stayActivate);
        v("setCurrentAtAwake", setCurrentAtAwake);
        v("rigCamera", rigCamera);
    }
};

/// A managed camera over a plain virtual camera.
class ManagedVirtualCamera : public ManagedCamera {
    GRAVIK_OBJECT(ManagedVirtualCamera, ManagedCamera)
public:
    Platform::VirtualCamera* VirtualCamera() const {
        return dynamic_cast<Platform::VirtualCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

/// A managed camera over an orbiting free-look camera.
class ManagedFreeLook : public ManagedCamera {
    GRAVIK_OBJECT(ManagedFreeLook, ManagedCamera)
public:
    Platform::FreeLookCamera* FreeLook() const {
        return dynamic_cast<Platform::FreeLookCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

/// A managed camera over a clear-shot camera (the child with the best view).
class ManagedClearShot : public ManagedCamera {
    GRAVIK_OBJECT(ManagedClearShot, ManagedCamera)
public:
    Platform::ClearShotCamera* ClearShot() const {
        return dynamic_cast<Platform::ClearShotCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

/// A managed camera over a weighted mix of child cameras.
class ManagedMixingCamera : public ManagedCamera {
    GRAVIK_OBJECT(ManagedMixingCamera, ManagedCamera)
public:
    Platform::MixingCamera* MixingCamera() const {
        return dynamic_cast<Platform::MixingCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

/// A managed camera over a camera chosen by animation state.
class ManagedStateDrivenCamera : public ManagedCamera {
    GRAVIK_OBJECT(ManagedStateDrivenCamera, ManagedCamera)
public:
    Platform::StateDrivenCamera* StateDrivenCamera() const {
        return dynamic_cast<Platform::StateDrivenCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

/// A managed camera over a timed sequence of child cameras.
class ManagedBlendListCamera : public ManagedCamera {
    GRAVIK_OBJECT(ManagedBlendListCamera, ManagedCamera)
public:
    Platform::BlendListCamera* BlendListCamera() const {
        return dynamic_cast<Platform::BlendListCamera*>(RigCamera());
    }
    template <class V> void Reflect(V& v) { ManagedCamera::Reflect(v); }
};

} // namespace BrelkTools::CameraManager
