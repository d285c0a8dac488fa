/*
 * Polls the input system on each update and, once it counts a back key press, logs a line and asks
 * the engine to quit.
 */
#include "platform/input/QuitOnBackKey.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/input/InputSystem.h"

namespace Platform {

GRAVIK_REGISTER(QuitOnBackKey)

void QuitOnBackKey::Update() {
    Engine& engine = Engine::Current();
    if (engine.Get<InputSystem>().BackKeyPresses() == 0) return;
    Log::Message("Back key: leaving");
    engine.RequestQuit();
}

} // namespace Platform
