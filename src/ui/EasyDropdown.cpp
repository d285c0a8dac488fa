/*
 * Keeps a list of scene objects that are switched on and off as one group. ButtonSwitch flips the
 * flag and passes it to SetState, which alone touches the objects.
 */
#include "ui/EasyDropdown.h"

#include <algorithm>

#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Menus::Foundations {

using namespace Platform;

GRAVIK_REGISTER(EasyDropdown, "BrelkTools.Menus.Foundations.EasyDropdown")

namespace {
// Evaluated during static initialisation for its side effect; the bool exists only to give the
// initialiser a home.
const bool sceneMethods = [] {
    SceneMethods::Register<EasyDropdown>("ButtonSwitch", [](EasyDropdown& d) { d.ButtonSwitch(); });
    SceneMethods::Register<EasyDropdown, bool>("SetState", [](EasyDropdown& d, bool v) { d.SetState(v); });
    return true;
}();
} // namespace

void EasyDropdown::AddItem(GameObject* item) {
    if (!item) return;
    for (const Ref<GameObject>& r : items)
        if (r.Get() == item) return;
    items.emplace_back(item);
}

void EasyDropdown::RemoveItem(GameObject* item) {
    // With a null `item` this drops the entries whose object is gone, as their Get() is null too.
    std::erase_if(items, [item](const Ref<GameObject>& r) { return r.Get() == item; });
}

void EasyDropdown::ButtonSwitch() {
    state = !state;
    SetState(state);
}

void EasyDropdown::SetState(bool value) {
    for (const Ref<GameObject>& r : items)
        if (GameObject* go = r.Get()) go->SetActive(value);
}

void EasyDropdown::OnEnable() {
    Behaviour::OnEnable();
    SetState(false);
}

} // namespace BrelkTools::Menus::Foundations
