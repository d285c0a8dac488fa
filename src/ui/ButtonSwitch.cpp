/*
 * Keeps a two-state flag and its sprite in step, with SetState as the one silent path that Switch
 * builds on before raising its event.
 */
#include "ui/ButtonSwitch.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Menus::Foundations {

using namespace Platform;

GRAVIK_REGISTER(ButtonSwitch, "BrelkTools.Menus.Foundations.ButtonSwitch")

namespace {
// The bool exists only so that the registrations run as a static initializer.
const bool sceneMethods = [] {
    SceneMethods::Register<ButtonSwitch>("Switch", [](ButtonSwitch& b) { b.Switch(); });
    SceneMethods::Register<ButtonSwitch, bool>("SetState", [](ButtonSwitch& b, bool v) { b.SetState(v); });
    SceneMethods::Register<ButtonSwitch, bool>("InitializeState",
                                               [](ButtonSwitch& b, bool v) { b.InitializeState(v); });
    return true;
}();
} // namespace

void ButtonSwitch::SetState(bool value) {
    state = value;
    if (Image* i = image.Get()) i->SetSprite(state ? spriteTrue : spriteFalse);
}

void ButtonSwitch::Switch() {
    // Comes before the event, so listeners find the new state already stored.
    SetState(!state);
    OnSwitch.Invoke(state);
}

} // namespace BrelkTools::Menus::Foundations
