/*
 * Each callback only dispatches its own signal and keeps no state, so what runs depends on the
 * subscribers.
 */
#include "core/FrameLoop.h"

#include "platform/engine/Serialization.h"

namespace NimbKit {

GRAVIK_REGISTER(FrameLoop)

void FrameLoop::Update() {
    Signals::Get<OnUpdate>().Dispatch();
}
void FrameLoop::FixedUpdate() {
    Signals::Get<OnFixedUpdate>().Dispatch();
}
void FrameLoop::LateUpdate() {
    Signals::Get<OnLateUpdate>().Dispatch();
}

} // namespace NimbKit
