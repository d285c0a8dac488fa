#pragma once

#include <array>
#include <cstdint>

namespace NimbGame::Levels {

/// Knuth's subtractive lagged generator (modulus 2^31 - 1, lags 55 and 24), seeded from one
/// signed 32-bit value. Same seed, same numbers, on every build and device: the level order of a
/// progression depends on it.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);

    /// The next value in [0, 2^31 - 1).
    std::int32_t Next();

private:
    std::array<std::int32_t, 56> seedArray{};
    int inext = 0;
    int inextp = 21;
};

} // namespace NimbGame::Levels
