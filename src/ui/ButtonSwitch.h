#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneEvent.h"
#include "platform/ui/Image.h"

namespace BrelkTools::Menus::Foundations {

/// Raised by a switch with its new state; scene calls may take the bool (GameObject.SetActive).
using OnSwitchEvent = Platform::SceneEvent<bool>;

/// A two-state button look: one sprite for each state on `image`. Scene calls: "Switch",
/// "SetState" (bool), "InitializeState" (bool).
class ButtonSwitch final : public Platform::Behaviour {
    GRAVIK_OBJECT(ButtonSwitch, Platform::Behaviour)

public:
    /// Stores the state and shows its sprite; raises nothing.
    void InitializeState(bool value) { SetState(value); }
    /// Stores the state and shows its sprite; raises nothing. A missing image is skipped.
    void SetState(bool value);
    /// Flips the state, shows its sprite, then raises OnSwitch with the new state.
    void Switch();
    bool State() const { return state; }

    bool state = false;
    Platform::Ref<Platform::Image> image;
    std::string spriteFalse;
    std::string spriteTrue;
    OnSwitchEvent OnSwitch;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("state", state);
        v("image", image);
        v("spriteFalse", spriteFalse);
        v("spriteTrue", spriteTrue);
        v("OnSwitch", OnSwitch);
    }
};

} // namespace BrelkTools::Menus::Foundations
