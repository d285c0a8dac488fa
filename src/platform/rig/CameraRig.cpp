/*
 * Keeps the lists of virtual cameras and brains and drives the brains from an engine hook after
 * the late stage. Each brain updated by LateStep calls back into Best to find its camera, so both
 * lists are read during the step.
 */
#include "platform/rig/CameraRig.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

CameraRig::CameraRig(Engine& e) : engine(e) {
    hook = engine.AddHook(EngineStage::AfterLate, HookOrder::CameraRig, [this] { LateStep(); });
}

CameraRig::~CameraRig() {
    // The hook's callback captures this, so it is released before the members it uses are
    // destroyed.
    hook.Reset();
}

CameraRig& CameraRig::Current() {
    return Engine::Current().Get<CameraRig>();
}

void CameraRig::Register(VirtualCameraBase& camera) {
    // Removing first prevents duplicates and moves a camera that registers again to the end;
    // expired references are dropped on the way.
    Unregister(camera);
    cameras.emplace_back(&camera);
}

void CameraRig::Unregister(VirtualCameraBase& camera) {
    std::erase_if(cameras, [&](const Ref<VirtualCameraBase>& c) { return !c || c.Get() == &camera; });
}

void CameraRig::RegisterBrain(CameraBrain& brain) {
    UnregisterBrain(brain);
    brains.emplace_back(&brain);
}

void CameraRig::UnregisterBrain(CameraBrain& brain) {
    std::erase_if(brains, [&](const Ref<CameraBrain>& b) { return !b || b.Get() == &brain; });
}

VirtualCameraBase* CameraRig::Best() {
    VirtualCameraBase* best = nullptr;
    for (const Ref<VirtualCameraBase>& ref : cameras) {
        VirtualCameraBase* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->ParentCamera()) continue;
        // Priority decides first, then the larger activation serial: with equal priorities, serial
        // 5 beats serial 3.
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial()))
            best = c;
    }
    return best;
}

void CameraRig::LateStep() {
    ++stepId;
    inStep = true;
    // An index with the size read on each pass stays usable if an update registers a brain and the
    // vector reallocates.
    for (std::size_t i = 0; i < brains.size(); ++i) {
        CameraBrain* b = brains[i].Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        b->ManualUpdate(b->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    inStep = false;
}

} // namespace Platform
