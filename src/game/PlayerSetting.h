#pragma once

#include "game/SaveData.h"

namespace NimbGame::Saves {

/// The player's switches, saved as {"soundEnabled":true,"vibratorEnabled":true}. None of the
/// setters saves; the caller calls Save().
class PlayerSetting : public BrelkTools::Core::Save::SaveData<PlayerSetting> {
public:
    bool SoundEnabled() const { return soundEnabled; }
    bool VibratorEnabled() const { return vibratorEnabled; }
    void SetSoundEnabled(bool value) { soundEnabled = value; }
    void SetVibratorEnabled(bool value) { vibratorEnabled = value; }
    void SwitchSoundEnabled() { soundEnabled = !soundEnabled; }
    void SwitchVibratorEnabled() { vibratorEnabled = !vibratorEnabled; }

    template <class V> void Reflect(V& v) {
        v("soundEnabled", soundEnabled);
        v("vibratorEnabled", vibratorEnabled);
    }

private:
    bool soundEnabled = true;
    bool vibratorEnabled = true;
};

} // namespace NimbGame::Saves
