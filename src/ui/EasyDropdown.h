#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::Menus::Foundations {

/// Shows or hides a group of objects together. Enabling the component hides them all (the
/// `state` flag is left as it was). Scene calls: "ButtonSwitch", "SetState" (bool).
class EasyDropdown final : public Platform::Behaviour {
    GRAVIK_OBJECT(EasyDropdown, Platform::Behaviour)

public:
    bool State() const { return state; }
    /// Adds `item` unless it is already listed (or null).
    void AddItem(Platform::GameObject* item);
    /// Removes `item` when listed.
    void RemoveItem(Platform::GameObject* item);
    /// Flips `state`, then shows or hides every item after it.
    void ButtonSwitch();
    /// Activates or deactivates every item; `state` is not touched. Items gone are skipped.
    void SetState(bool value);

    void OnEnable() override;

    bool state = false;
    std::vector<Platform::Ref<Platform::GameObject>> items;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("state", state);
        v("items", items);
    }
};

} // namespace BrelkTools::Menus::Foundations
