/*
 * Forwards component calls to the owning GameObject or to the current engine's routine scheduler,
 * and turns changes of the enabled flag into wake and OnDisable calls. Routine calls need a
 * current engine.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Component)
GRAVIK_REGISTER(Behaviour)

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy() && !IsDestroying();
}

void Component::SetEnabledInternal(bool value) {
    if (enabled == value) return;
    enabled = value;
    // On an inactive object only the flag is stored; the hooks wait for activation.
    if (!owner || !owner->ActiveInHierarchy()) return;
    if (value) {
        owner->WakeComponent(*this);
    } else if (enabledCalled) {
        // Cleared before the call, so disabling again from inside OnDisable cannot run it twice.
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view tag) {
    return Engine::Current().Routines().Start(std::move(routine), this, tag);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}
void Component::StopRoutines(std::string_view tag) {
    Engine::Current().Routines().StopTag(tag, this);
}
void Component::StopAllRoutines() {
    Engine::Current().Routines().StopOwner(this);
}

} // namespace Platform
