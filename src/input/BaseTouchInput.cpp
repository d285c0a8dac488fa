/*
 * Connects a component to the shared touch manager for as long as it is enabled. OnEnable
 * subscribes the four handlers and OnDisable removes them, so a subclass that overrides either
 * must call the base version.
 */
#include "input/BaseTouchInput.h"

#include "input/TouchInputHandler.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::TouchInput {

GRAVIK_REGISTER(BaseTouchInput)

void BaseTouchInput::OnDown(const FingerTouch&) {}
void BaseTouchInput::OnHeld(const FingerTouch&) {}
void BaseTouchInput::OnUp(const FingerTouch&) {}
void BaseTouchInput::OnTap(const FingerTouch&) {}

void BaseTouchInput::OnEnable() {
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    // The member pointers name virtual functions, so a call through them reaches the subclass's
    // override. Each object and method pair added here needs its matching Remove in OnDisable.
    manager.OnTouchDown.Add(this, &BaseTouchInput::OnDown);
    manager.OnTouchUp.Add(this, &BaseTouchInput::OnUp);
    manager.OnTap.Add(this, &BaseTouchInput::OnTap);
    manager.OnTouchHeld.Add(this, &BaseTouchInput::OnHeld);
}

void BaseTouchInput::OnDisable() {
    // Uses TryGet, since the touch state or its manager may be absent by now; then there is
    // nothing to unsubscribe from.
    auto* state = Platform::Engine::Current().TryGet<TouchInputState>();
    if (!state || !state->manager) return;
    TouchManager& manager = *state->manager;
    manager.OnTouchDown.Remove(this, &BaseTouchInput::OnDown);
    manager.OnTouchUp.Remove(this, &BaseTouchInput::OnUp);
    manager.OnTap.Remove(this, &BaseTouchInput::OnTap);
    manager.OnTouchHeld.Remove(this, &BaseTouchInput::OnHeld);
}

} // namespace BrelkTools::TouchInput
