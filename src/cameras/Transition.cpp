/*
 * Runs a camera switch by leaving the blend to the rig's brain and timing its end separately. Play
 * sets the default blend, swaps the two cameras' activity and priorities, and starts
 * EndOfBlendWait as a routine on the manager, which follows unscaled time and then runs the
 * callback. Kill cuts that wait short, while UpdateDuration edits the blend the brain is running.
 */
#include "cameras/Transition.h"

#include <cmath>

#include "cameras/CameraManager.h"
#include "cameras/ManagedCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCameraBase.h"

namespace BrelkTools::CameraManager {

GRAVIK_REGISTER(Transition)

using namespace Platform;

std::unique_ptr<Transition> Transition::Create(float duration, int style) {
    auto t = std::make_unique<Transition>();
    t->duration = duration;
    t->style = style;
    return t;
}

std::unique_ptr<Transition> Transition::Create(float duration, const Platform::Curve& curve) {
    auto t = std::make_unique<Transition>();
    t->duration = duration;
    t->style = static_cast<int>(BlendStyle::Custom);
    t->curve = curve;
    return t;
}

void Transition::Play(ManagedCamera* cameraOut, ManagedCamera* cameraIn, Callback onDone) {
    managedCameraOut = cameraOut;
    managedCameraIn = cameraIn;
    callback = std::move(onDone);
    progression = 0;
    CameraManager* manager = CameraManager::Instance();
    if (manager) {
        if (CameraBrain* brain = manager->Brain()) brain->SetDefaultBlend({style, duration, curve});
    }
    if (cameraOut) {
        cameraOut->Deactivate();
        if (VirtualCameraBase* rig = cameraOut->RigCamera()) rig->SetPriority(-1);
    }
    if (cameraIn) {
        cameraIn->Activate(false);
        if (VirtualCameraBase* rig = cameraIn->RigCamera()) rig->SetPriority(1);
    }
    if (cameraOut && cameraIn && manager) {
        // A negative or non-finite duration becomes a wait of zero, which skips the loop in
        // EndOfBlendWait and with it the division by length.
        double length = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0;
        waitHandle = manager->StartRoutine(EndOfBlendWait(length));
        return;
    }
    progression = 1;
    // Moved to a local first, so the member is already empty if the callback starts another
    // switch.
    Callback done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

Routine Transition::EndOfBlendWait(double length) {
    const double start = Time::UnscaledTime();
    while (Time::UnscaledTime() - start < length) {
        progression = static_cast<float>((Time::UnscaledTime() - start) / length);
        co_await Wait::NextFrame();
    }
    progression = 1;
    // The callback may start the next switch, which replaces this object: touch nothing after it.
    Callback done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

void Transition::Kill(bool invokeCallback) {
    if (progression >= 1) return;
    if (CameraManager* manager = CameraManager::Existing()) manager->StopRoutine(waitHandle);
    waitHandle = {};
    // Emptying the member even when the callback is not run means a second Kill cannot run it
    // later.
    Callback done = std::move(callback);
    callback = nullptr;
    if (invokeCallback && done) done();
}

void Transition::UpdateDuration(float newDuration, UpdateDurationTypes type) {
    CameraManager* manager = CameraManager::Existing();
    CameraBrain* brain = manager ? manager->Brain() : nullptr;
    CameraBlend* blend = brain ? brain->ActiveBlend() : nullptr;
    if (!blend || blend->IsComplete() || !std::isfinite(newDuration) || newDuration < 0) return;
    float remaining = blend->duration - blend->timeBlended;
    bool apply = type == UpdateDurationTypes::Both ||
                 (type == UpdateDurationTypes::Shorter && newDuration <= remaining) ||
                 (type == UpdateDurationTypes::Longer && newDuration >= remaining);
    if (!apply) return;
    // Scales the elapsed time with the length: 0.5 s into a 2 s blend, a new duration of 1 gives
    // 0.25 s. The remaining time was 1.5 s, so Shorter applies this and Longer does not; an
    // exactly equal duration passes both.
    blend->timeBlended =
        blend->duration > 0 ? blend->timeBlended / blend->duration * newDuration : newDuration;
    blend->duration = newDuration;
}

} // namespace BrelkTools::CameraManager
