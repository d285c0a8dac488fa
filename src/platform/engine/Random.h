#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/Math.h"

namespace Platform {

/// Seeded generator with the engine's ranges. The mapping from the underlying
/// Mersenne twister to values is our own, so a seed gives the same numbers on
/// every platform.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 12345) : engine(seed) {}
    void Seed(std::uint32_t seed) { engine.seed(seed); }

    /// Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in [min, max], both ends included; works with min > max too.
    float Range(float min, float max);
    /// Float in [0, 1], both ends included.
    float Value();
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine()); }
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    std::mt19937 engine;
};

/// The engine's shared generator (seeded from --seed).
class Random {
public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static void InitState(std::uint32_t seed);
};

} // namespace Platform
