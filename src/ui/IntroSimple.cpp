#include "ui/IntroSimple.h"

#include "input/TouchInputHandler.h"
#include "platform/engine/Serialization.h"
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

void IntroSimple::OnTouchDown(const FingerTouch&) {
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
