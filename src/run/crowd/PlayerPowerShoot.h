#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace Gravik::Games::PlayerPowers {

/// Base of the data assets that describe what a crowd member can do.
class PlayerPower : public Platform::Asset {
    GRAVIK_OBJECT(PlayerPower, Platform::Asset)

public:
    PlayerPower() = default;

    template <class V> void Reflect(V& v) { Platform::Asset::Reflect(v); }
};

/// How a crowd member shoots: one volley every `shootEvery` seconds of the fixed clock, one
/// bullet of kind `bulletType` per point of `shootPositions` (points in the muzzle's frame).
class PlayerPowerShoot : public PlayerPower {
    GRAVIK_OBJECT(PlayerPowerShoot, PlayerPower)

public:
    PlayerPowerShoot() = default;

    float shootEvery = 0.25f;
    std::vector<Platform::Vec3> shootPositions;
    std::string bulletType = "Default";

    float ShootEvery() const { return shootEvery; }
    const std::vector<Platform::Vec3>& ShootPositions() const { return shootPositions; }
    const std::string& BulletType() const { return bulletType; }

    template <class V> void Reflect(V& v) {
        PlayerPower::Reflect(v);
        v("shootEvery", shootEvery);
        v("shootPositions", shootPositions);
        v("bulletType", bulletType);
    }
};

} // namespace Gravik::Games::PlayerPowers
