/*
 * Keeps one current touch handler per engine and drives the touch manager from its per-frame
 * update. The handler reference and the manager both live in the engine's TouchInputState, so the
 * static accessors and the lifecycle methods work on the same record. Whether a frame's touches
 * are read hangs on one flag, which is set at once or by a delayed routine.
 */
#include "input/TouchInputHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/input/InputSystem.h"

namespace BrelkTools::TouchInput {

using namespace Platform;

GRAVIK_REGISTER(TouchInputHandler)

namespace {
TouchInputState& State() {
    return Engine::Current().Get<TouchInputState>();
}

} // namespace

TouchInputHandler* TouchInputHandler::INSTANCE() {
    return State().instance.Get();
}

TouchManager& TouchInputHandler::TOUCH_MANAGER() {
    TouchInputState& state = State();
    if (!state.manager) {
        TouchInputHandler* handler = state.instance.Get();
        if (!handler)
            Log::Error(
                "TouchInputHandler.TOUCH_MANAGER: no touch input handler yet; using default touch settings");
        state.manager = std::make_unique<TouchManager>(handler ? handler->Settings() : nullptr);
        // Remembered so that Awake swaps in the first handler's settings once; a manager built
        // from a handler keeps what it has.
        state.managerWithoutHandler = handler == nullptr;
    }
    return *state.manager;
}

void TouchInputHandler::Awake() {
    TouchInputState& state = State();
    TouchInputHandler* older = state.instance.Get();
    if (older && older != this) Destroy(older->GetGameObject());
    // OnDestroy clears this reference only if it still names the dying handler, so a late teardown
    // of the older one leaves the new one in place.
    state.instance = this;
    if (state.manager && state.managerWithoutHandler) {
        state.managerWithoutHandler = false;
        if (TouchManagerSettings* own = Settings()) state.manager->AdoptSettings(*own);
    }
    if (autoEnabledOnStart) {
        StopPending();
        isInputActive = true;
    }
}

void TouchInputHandler::OnDestroy() {
    if (auto* state = Engine::Current().TryGet<TouchInputState>(); state && state->instance.Get() == this)
        state->instance.Reset();
}

void TouchInputHandler::StopPending() {
    if (!pendingActivation.IsNull()) StopRoutine(pendingActivation);
    pendingActivation = {};
}

void TouchInputHandler::SetActive(bool value) {
    StopPending();
    isInputActive = value;
}

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
    // The latest request wins, and the present state holds until its delay is over.
    StopPending();
    pendingActivation = StartRoutine(ActivateLater(value, delay));
}

Routine TouchInputHandler::ActivateLater(bool value, float delay) {
    co_await Wait::Seconds(delay);
    // Cleared first, or the StopPending inside SetActive would stop this very routine while it
    // runs.
    pendingActivation = {};
    SetActive(value);
}

void TouchInputHandler::Initialise() {
    SetActive(true);
}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
    if (!USE_CURSOR_MODE) return;
    Engine::Current().Get<InputSystem>().SetCursorLocked(mode == CursorMode::NAV3D);
}

void TouchInputHandler::Update() {
    if (isInputActive) TOUCH_MANAGER().UpdateTouch();
}

} // namespace BrelkTools::TouchInput
