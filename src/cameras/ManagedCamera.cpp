/*
 * Ties a rig camera to the manager for as long as its component lives. Awake registers it, settles
 * whether its object is active, sets the rig priority and may request a switch at once; OnDestroy
 * takes it off the manager's list. The transition methods hold no blend logic: they pass this
 * camera to the manager and do nothing when there is none, in which case the callback is dropped
 * too.
 */
#include "cameras/ManagedCamera.h"

#include <limits>

#include "cameras/CameraManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::CameraManager {

GRAVIK_REGISTER(ManagedCamera)
GRAVIK_REGISTER(ManagedVirtualCamera)
GRAVIK_REGISTER(ManagedFreeLook)
GRAVIK_REGISTER(ManagedClearShot)
GRAVIK_REGISTER(ManagedMixingCamera)
GRAVIK_REGISTER(ManagedStateDrivenCamera)
GRAVIK_REGISTER(ManagedBlendListCamera)

using namespace Platform;

namespace {
constexpr float noLimit = std::numeric_limits<float>::infinity();
}

void ManagedCamera::Reset() {
    rigCamera = GetGameObject().GetComponent<VirtualCameraBase>();
}

void ManagedCamera::Awake() {
    if (!rigCamera) Reset();
    CameraManager* manager = CameraManager::Instance();
    if (manager) manager->AddManagedCamera(this);
    // `activate` starts out true, so a plain Activate() would do nothing here; passing true forces
    // OnActivate to run. For the same reason Deactivate takes effect on a fresh camera.
    if (stayActivate)
        Activate(true);
    else
        Deactivate();
    if (VirtualCameraBase* rig = RigCamera()) rig->SetPriority(-1);
    // Comes last, so the camera is registered and the Deactivate above cannot follow the switch.
    if (setCurrentAtAwake) Transition();
}

void ManagedCamera::OnDestroy() {
    // Uses Existing() because Instance() might bring up a manager during teardown.
    if (CameraManager* manager = CameraManager::Existing()) manager->RemoveManagedCamera(this);
}

// Repeated calls have no effect unless `awake` is set. OnActivate runs while the object may still
// be inactive and `activate` still holds its old value.
void ManagedCamera::Activate(bool awake) {
    if (!activate || awake) {
        OnActivate();
        GetGameObject().SetActive(true);
    }
    activate = true;
}

// With `stayActivate` the hook still runs and the flag still drops, but the object stays active.
void ManagedCamera::Deactivate() {
    if (activate) {
        OnDeactivate();
        if (!stayActivate) GetGameObject().SetActive(false);
    }
    activate = false;
}

void ManagedCamera::Transition(Callback callback) {
    CameraManager* manager = CameraManager::Instance();
    if (!manager) return;
    // May still be null when neither side has a default; the manager then creates a 0.5 s
    // transition.
    CameraTransition* t = defaultTransition ? defaultTransition.Get() : manager->DefaultTransition();
    manager->Transition(this, t, std::move(callback));
}

// A null transition here skips this camera's own default and goes straight to the manager's,
// unlike the overload above.
void ManagedCamera::Transition(CameraTransition* transition, Callback callback) {
    if (CameraManager* m = CameraManager::Instance()) m->Transition(this, transition, std::move(callback));
}
void ManagedCamera::Transition(float duration, Callback callback) {
    if (CameraManager* m = CameraManager::Instance()) m->Transition(this, duration, std::move(callback));
}
void ManagedCamera::Transition(float duration, int style, Callback callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->Transition(this, duration, style, std::move(callback));
}
void ManagedCamera::Transition(float duration, const Curve& curve, Callback callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->Transition(this, duration, curve, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, Callback callback) {
    TransitionBySpeed(speed, noLimit, 1, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, Callback callback) {
    TransitionBySpeed(speed, maxDuration, 1, std::move(callback));
}
// An int second argument is a style and a float one is a limit, so 2 and 2.0f select different
// overloads.
void ManagedCamera::TransitionBySpeed(float speed, int style, Callback callback) {
    TransitionBySpeed(speed, noLimit, style, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, int style, Callback callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, speed, maxDuration, style, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, const Curve& curve, Callback callback) {
    TransitionBySpeed(speed, noLimit, curve, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, const Curve& curve, Callback callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, speed, maxDuration, curve, std::move(callback));
}

} // namespace BrelkTools::CameraManager
