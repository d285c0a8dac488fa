#include "ui/IntroSimple.h"

#include "input/TouchInputHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "ui/Body.h"

namespace Menus {

using BrelkTools::TouchInput::FingerTouch;
using BrelkTools::TouchInput::TouchInputHandler;

GRAVIK_REGISTER(IntroSimple, "Menus.IntroSimple")

void IntroSimple::Listen() {
    if (listening) return;
    TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Add(this, &IntroSimple::OnTouchDown);
    listening = true;
}

void IntroSimple::StopListening() {
    if (!listening) return;
    listening = false;
    TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Remove(this, &IntroSimple::OnTouchDown);
}

void IntroSimple::OnShowStart() {
    Menu::OnShowStart();
    Listen();
}

bool IntroSimple::TouchOnButton(const FingerTouch& finger) {
    Platform::CanvasHit hit =
        Platform::Engine::Current().Get<Platform::CanvasSystem>().Raycast(finger.current);
    Platform::GameObject* object = hit ? hit.Object() : nullptr;
    return object && object->GetComponentInParent<Platform::Button>() != nullptr;
}

void IntroSimple::OnTouchDown(const FingerTouch& finger) {
    // A touch on one of the screen's own buttons (the sound and vibration switches) is the
    // button's: the intro waits for a touch anywhere else.
    if (TouchOnButton(finger)) return;
    StopListening();
    if (continueCallback) {
        // Copied: the callback may replace itself.
        Callback callback = continueCallback;
        callback();
    }
}

void IntroSimple::OnDestroy() {
    StopListening();
    Menu::OnDestroy();
}

} // namespace Menus
