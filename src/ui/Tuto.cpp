#include "ui/Tuto.h"

#include "input/TouchInputHandler.h"
#include "platform/engine/Serialization.h"
#include "ui/Body.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"

namespace Menus {

using BrelkTools::TouchInput::FingerTouch;
using BrelkTools::TouchInput::TouchInputHandler;

GRAVIK_REGISTER(Tuto, "Menus.Tuto")

void Tuto::Listen() {
    if (listening) return;
    TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Add(this, &Tuto::OnTouchDown);
    listening = true;
}

void Tuto::StopListening() {
    if (!listening) return;
    listening = false;
    TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Remove(this, &Tuto::OnTouchDown);
}

void Tuto::OnShowStart() {
    Menu::OnShowStart();
    Listen();
}

void Tuto::OnShowEnd() {
    Menu::OnShowEnd();
}

void Tuto::OnHideStart() {
    Menu::OnHideStart();
}

void Tuto::OnHideEnd() {
    Menu::OnHideEnd();
}

void Tuto::OnTouchDown(const FingerTouch& finger) {
    // A touch on a button (the intro's switches) is the button's: the tutorial stays up.
    if (IntroSimple::TouchOnButton(finger)) return;
    StopListening();
    Tuto* screen = this;
    if (auto* manager = BrelkTools::Menus::MenuManager::Instance())
        if (Tuto* listed = manager->MenuList().Tuto()) screen = listed;
    // A touch during the show transition still hides it once it is up.
    screen->HideOnceShown();
}

void Tuto::OnDestroy() {
    StopListening();
    Menu::OnDestroy();
}

} // namespace Menus
