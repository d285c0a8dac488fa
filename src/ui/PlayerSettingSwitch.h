#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSwitch.h"

namespace Menus {

/// Ties a two-state switch to one of the player's settings (sound or vibration): when enabled the
/// switch shows the saved setting; a flip of the switch sets it, saves the settings file at once,
/// and writes "ON" or "OFF" into `stateText`. The game follows the setting from then on (the
/// audio service silences every voice, the haptics send no pulse).
class PlayerSettingSwitch final : public Platform::Behaviour {
    GRAVIK_OBJECT(PlayerSettingSwitch, Platform::Behaviour)

public:
    enum class Settings { Sound, Vibration };

    Settings setting = Settings::Sound;
    Platform::Ref<BrelkTools::Menus::Foundations::ButtonSwitch> buttonSwitch;
    Platform::Ref<Platform::Text> stateText;

    /// The saved value of `setting` (true without a game).
    bool Current() const;
    /// Sets the setting to `value` and saves it; the switch's look follows.
    void Set(bool value);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("setting", setting);
        v("buttonSwitch", buttonSwitch);
        v("stateText", stateText);
    }

private:
    void OnSwitch(bool value) { Set(value); }
    void Show(bool value);
};

} // namespace Menus

GRAVIK_ENUM_NAMES(Menus::PlayerSettingSwitch::Settings,
                  {Menus::PlayerSettingSwitch::Settings::Sound, "Sound"},
                  {Menus::PlayerSettingSwitch::Settings::Vibration, "Vibration"});
