/*
 * Switches the game between its registered cameras and lays running shakes over the real camera's
 * view. The switching overloads all end in the one Transition that takes a CameraTransition
 * pointer: it kills the running transition, clones the requested one and plays the clone from the
 * old current camera to the new. By-speed calls first turn a speed into a duration. Shakes take a
 * separate path: ShakePlay puts a clone into the engine's shared list, and a late hook set up in
 * Awake folds that list into the view matrix each frame until the shakes are done.
 */
#include "cameras/CameraManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "cameras/ManagedCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/rig/CameraRig.h"

namespace BrelkTools::CameraManager {

GRAVIK_REGISTER(CameraManager)

using namespace Platform;

// A manager already being destroyed counts as absent, so cameras torn down along with it do not
// call back into it.
CameraManager* CameraManager::Existing() {
    CameraManager* m = existing.Get();
    return m && !m->IsDestroying() ? m : nullptr;
}

std::vector<std::unique_ptr<Shake>>& CameraManager::Shakes() {
    return Engine::Current().Get<ShakeList>().shakes;
}

ManagedCameraType* CameraManager::CurrentManagedCamera() const {
    return currentManagedCamera.Get();
}

void CameraManager::Reset() {
    camera = GetGameObject().GetComponent<RealCamera>();
    brain = GetGameObject().GetComponent<CameraBrain>();
}

// The early return leaves an instance that the base class marked for destruction without a hook,
// and keeps it from replacing the manager already stored in `existing`.
void CameraManager::Awake() {
    Base::Awake();
    if (IsDestroying()) return;
    existing = this;
    // Scene data normally holds both; a manager made in code finds them on its own object.
    if (!camera) camera = GetGameObject().GetComponent<RealCamera>();
    if (!brain) brain = GetGameObject().GetComponent<CameraBrain>();
    Engine& engine = Engine::Current();
    // The hook captures `this`, so it must not outlive the manager; OnDestroy resets it first.
    // While the manager is disabled no shakes are composed, and finished ones stay in the list.
    shakeHook = engine.AddHook(EngineStage::AfterLate, HookOrder::CameraShakes, [this] {
        if (IsActiveAndEnabled()) ComposeShakes();
    });
}

// `existing` is cleared only when it refers to this object, because an instance that left Awake
// early never took that place and must not unregister the real manager.
void CameraManager::OnDestroy() {
    shakeHook.Reset();
    if (existing.Get() == this) existing.Reset();
    Base::OnDestroy();
}

const std::vector<Ref<ManagedCameraType>>& CameraManager::ManagedCamera() {
    std::erase_if(managedCameras, [](const Ref<ManagedCameraType>& c) { return !c; });
    return managedCameras;
}

// Walks backwards so that the newest of several cameras with the same name wins. Destroyed entries
// are skipped here, not removed.
ManagedCameraType* CameraManager::GetManagedCamera(std::string_view name) {
    for (auto it = managedCameras.rbegin(); it != managedCameras.rend(); ++it)
        if (ManagedCameraType* c = it->Get(); c && c->GetGameObject().Name() == name) return c;
    Log::Error("Unable to find camera {}!", name);
    return nullptr;
}

// The index counts live cameras only, since ManagedCamera() drops destroyed ones first. With A, B
// and C registered and A destroyed, index 1 gives C, so an index should not be kept across
// unloads.
ManagedCameraType* CameraManager::GetManagedCamera(int index) {
    const auto& list = ManagedCamera();
    if (index >= 0 && index < static_cast<int>(list.size()))
        return list[static_cast<std::size_t>(index)].Get();
    Log::Error("Unable to find camera at index {}!", index);
    return nullptr;
}

// Duplicates are not filtered: a camera added twice has two entries and needs two removals.
void CameraManager::AddManagedCamera(ManagedCameraType* managed) {
    if (managed) managedCameras.emplace_back(managed);
}

void CameraManager::RemoveManagedCamera(ManagedCameraType* managed) {
    if (!managed) return;
    for (auto it = managedCameras.rbegin(); it != managedCameras.rend(); ++it)
        if (it->Get() == managed) {
            // Turns the reverse iterator into the forward one that erase needs. A reverse
            // iterator's base lies one past its element, hence the step with std::next. The erase
            // invalidates `it`, so the loop must end here.
            managedCameras.erase(std::next(it).base());
            break;
        }
    std::erase_if(managedCameras, [](const Ref<ManagedCameraType>& c) { return !c; });
    // A destroyed camera (the level that held it was unloaded) must not stay current.
    if (currentManagedCamera.Get() == managed) currentManagedCamera.Reset();
}

// The old camera is read before anything changes, as the blend needs both ends. A null target
// passes the check below and leaves no camera current.
void CameraManager::Transition(ManagedCameraType* target, CameraTransition* transition, Callback callback) {
    ManagedCameraType* current = CurrentManagedCamera();
    if (target && target == current) {
        Log::Debug("CameraManager: {} is already the current camera; transition ignored",
                   target->GetGameObject().Name());
        return;
    }
    if (currentTransition) currentTransition->Kill(false);
    if (!transition) transition = DefaultTransition();
    std::unique_ptr<CameraTransition> copy;
    // The clone keeps the caller's object unchanged and lets the overloads below pass a local that
    // dies when they return. With neither a given nor a default transition, a 0.5 s one is
    // created.
    if (transition)
        copy = CloneObject(*transition);
    else
        copy = CameraTransition::Create(0.5f);
    // The superseded copy may still be running the callback that started this switch: keep it
    // alive until the end of the frame's routines by handing it to the new copy's lifetime.
    retired = std::move(currentTransition);
    currentTransition = std::move(copy);
    // The reference stays valid even if a nested switch moves the owning pointer to `retired`,
    // since the object itself does not move.
    CameraTransition& playing = *currentTransition;
    // Set before Play, so code that runs during Play already sees the target as current.
    currentManagedCamera = target;
    playing.Play(current, target, std::move(callback));
}

void CameraManager::Transition(ManagedCameraType* target, float duration, Callback callback) {
    Transition(target, duration, 1, std::move(callback));
}

void CameraManager::Transition(ManagedCameraType* target, float duration, int style, Callback callback) {
    std::unique_ptr<CameraTransition> t = CameraTransition::Create(duration, style);
    Transition(target, t.get(), std::move(callback));
}

void CameraManager::Transition(ManagedCameraType* target, float duration, const Curve& curve,
                               Callback callback) {
    std::unique_ptr<CameraTransition> t = CameraTransition::Create(duration, curve);
    Transition(target, t.get(), std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, Callback callback) {
    TransitionBySpeed(target, speed, noLimit, 1, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration,
                                      Callback callback) {
    TransitionBySpeed(target, speed, maxDuration, 1, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, int style, Callback callback) {
    TransitionBySpeed(target, speed, noLimit, style, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration, int style,
                                      Callback callback) {
    Transition(target, DurationFromSpeed(target, speed, maxDuration), style, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, const Curve& curve,
                                      Callback callback) {
    TransitionBySpeed(target, speed, noLimit, curve, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCameraType* target, float speed, float maxDuration,
                                      const Curve& curve, Callback callback) {
    Transition(target, DurationFromSpeed(target, speed, maxDuration), curve, std::move(callback));
}

// The duration is fixed from the positions at the time of the call. A distance of 10 at speed 5
// gives 2 s, or 1.5 s with a limit of 1.5. A NaN limit counts as no limit.
float CameraManager::DurationFromSpeed(ManagedCameraType* target, float speed, float maxDuration) {
    float bound = std::isnan(maxDuration) ? noLimit : maxDuration;
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds;
    // infinity is refused too. A limit of 3 then gives 3 s, and no limit gives 0 rather than an
    // endless blend.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Log::Warning("CameraManager: transition speed {} is not positive; using the longest duration", speed);
        return std::isfinite(bound) ? std::max(0.0f, bound) : 0.0f;
    }
    // Measures from the rig camera, else from the managed camera's own object, else from the world
    // origin when there is no target.
    VirtualCameraBase* rig = target ? target->RigCamera() : nullptr;
    Vec3 from = rig ? rig->GetTransform().Position() : (target ? target->GetTransform().Position() : Vec3(0));
    float distance = glm::length(from - GetTransform().Position());
    return std::min(distance / speed, bound);
}

void CameraManager::UpdateCurrentTransitionDuration(float duration,
                                                    CameraTransition::UpdateDurationTypes type) {
    // Without a transition of its own, the manager makes a temporary one just to reach
    // UpdateDuration; it is gone when the statement ends.
    if (currentTransition)
        currentTransition->UpdateDuration(duration, type);
    else
        CameraTransition::Create(duration)->UpdateDuration(duration, type);
}

Ref<Shake> CameraManager::ShakePlay(const Shake& shake) {
    std::unique_ptr<Shake> copy = CloneObject(shake);
    if (!copy) return nullptr;
    copy->Initialize();
    // The handle is taken before the move because `copy` is empty afterwards; the shake's address
    // does not change.
    Ref<Shake> running(copy.get());
    Shakes().push_back(std::move(copy));
    return running;
}

Ref<Shake> CameraManager::ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, Vec3 moveExtent,
                                    Vec3 rotateExtent, float speed) {
    return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed));
}

Ref<Shake> CameraManager::ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, Vec3 moveExtent,
                                    Vec3 rotateExtent, float speed, float duration) {
    return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed, duration));
}

// Nothing is erased here: stopped shakes leave the list in ComposeShakes once they report being
// done.
void CameraManager::ShakeStopAll(bool immediate) {
    for (auto& s : Shakes()) s->Stop(immediate);
}

void CameraManager::ComposeShakes() {
    auto& shakes = Shakes();
    RealCamera* real = Camera();
    Mat4 m(1);
    // Goes from newest to oldest, so erasing entry i does not shift those still to visit. With
    // shakes A and B, in that order, the product is B * A. A shake that ends now still counts in
    // this frame's product if others remain.
    for (std::size_t i = shakes.size(); i-- > 0;) {
        m = m * shakes[i]->ComputeMatrix();
        if (shakes[i]->IsDone()) {
            shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
            // Drops the override, which would otherwise keep the camera at the last shaken view
            // once the list is empty.
            if (real) real->ResetViewMatrix();
        }
    }
    if (shakes.empty() || !real) return;
    // Read from right to left: world to camera space, then a flip of z into view space, then the
    // shake. The shake therefore acts along the view's axes, and the camera's current transform is
    // picked up again each frame.
    real->SetViewMatrixOverride(m * glm::scale(Mat4(1), Vec3(1, 1, -1)) *
                                real->GetTransform().WorldToLocal());
}

} // namespace BrelkTools::CameraManager
