#pragma once

#include <optional>

#include "cameras/Shake.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace NimbGame::Games {

/// The global game settings, held by Game: the opponent layers for bullets, camera shake presets,
/// the colours a dying character fades to, and the in-place level transition switch.
class Setting : public Platform::Asset {
    GRAVIK_OBJECT(Setting, Platform::Asset)

public:
    /// Filled at start from the remote setting "TransiLevel"; false until then. The player's own
    /// choice (the command line's --transition), when made, wins over the remote value.
    static bool TransiLevel() { return transiLevel; }
    static void SetTransiLevel(bool value) { transiLevel = value; }
    /// Sets the switch as the player chose it and keeps it so over later remote values; an empty
    /// choice gives the remote setting its say again (the switch keeps its value until then).
    static void SetPlayerTransiLevel(std::optional<bool> value) {
        playerTransiLevel = value;
        if (value) transiLevel = *value;
    }
    static std::optional<bool> PlayerTransiLevel() { return playerTransiLevel; }

    Platform::LayerMask OpponentLayerMask() const { return opponentLayerMask; }
    /// Camera shake presets, or null.
    BrelkTools::CameraManager::Shake* ShakeShootOpponent() const { return shakeShootOpponent.Get(); }
    BrelkTools::CameraManager::Shake* ShakeExplodeOpponent() const { return shakeExplodeOpponent.Get(); }
    const Platform::Color& DeathColor() const { return deathColor; }
    const Platform::Color& DeathColorShadow() const { return deathColorShadow; }
    const Platform::Color& DeathColorRim() const { return deathColorRim; }
    /// Seconds.
    float DeathColorDuration() const { return deathColorDuration; }

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("opponentLayerMask", opponentLayerMask);
        v("shakeShootOpponent", shakeShootOpponent);
        v("shakeExplodeOpponent", shakeExplodeOpponent);
        v("deathColor", deathColor);
        v("deathColorShadow", deathColorShadow);
        v("deathColorRim", deathColorRim);
        v("deathColorDuration", deathColorDuration);
    }

private:
    static inline bool transiLevel = false;
    static inline std::optional<bool> playerTransiLevel;
    Platform::LayerMask opponentLayerMask;
    Platform::Ref<BrelkTools::CameraManager::Shake> shakeShootOpponent;
    Platform::Ref<BrelkTools::CameraManager::Shake> shakeExplodeOpponent;
    Platform::Color deathColor = Platform::Color::Black();
    Platform::Color deathColorShadow = Platform::Color::Black();
    Platform::Color deathColorRim = Platform::Color::Black();
    float deathColorDuration = 0.5f;
};

} // namespace NimbGame::Games
