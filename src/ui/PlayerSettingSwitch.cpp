/*
 * Links a switch to a stored player setting in both directions. Enabling reads the setting into
 * the switch and label through Show; a flip comes back through OnSwitch to Set, which stores it
 * and calls Show again.
 */
#include "ui/PlayerSettingSwitch.h"

#include "game/Game.h"
#include "game/PlayerSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Menus {

GRAVIK_REGISTER(PlayerSettingSwitch, "Menus.PlayerSettingSwitch")

bool PlayerSettingSwitch::Current() const {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    // With no game, settings read as on, and Set still updates the look although nothing is
    // stored.
    if (!game) return true;
    const NimbGame::Saves::PlayerSetting& s = game->GetPlayerSetting();
    return setting == Settings::Sound ? s.SoundEnabled() : s.VibratorEnabled();
}

void PlayerSettingSwitch::Set(bool value) {
    if (NimbGame::Games::Game* game = NimbGame::Games::Game::Instance()) {
        NimbGame::Saves::PlayerSetting& s = game->GetPlayerSetting();
        if (setting == Settings::Sound)
            s.SetSoundEnabled(value);
        else
            s.SetVibratorEnabled(value);
        // Saved at once: a phone may kill the app any moment after the tap.
        s.Save();
    } else {
        Platform::Log::Warning("PlayerSettingSwitch: no game to keep the setting in");
    }
    Show(value);
}

void PlayerSettingSwitch::Show(bool value) {
    if (auto* b = buttonSwitch.Get(); b && b->State() != value) b->SetState(value);
    if (Platform::Text* t = stateText.Get()) t->SetText(value ? "ON" : "OFF");
}

void PlayerSettingSwitch::OnEnable() {
    Base::OnEnable();
    Show(Current());
    if (auto* b = buttonSwitch.Get()) {
        // Removing first keeps a single handler if this runs twice. Subscribing after Show means
        // that aligning the switch with the stored value cannot trigger a save.
        b->OnSwitch.Remove(this, &PlayerSettingSwitch::OnSwitch);
        b->OnSwitch.Add(this, &PlayerSettingSwitch::OnSwitch);
    }
}

void PlayerSettingSwitch::OnDisable() {
    Base::OnDisable();
    if (auto* b = buttonSwitch.Get()) b->OnSwitch.Remove(this, &PlayerSettingSwitch::OnSwitch);
}

} // namespace Menus
