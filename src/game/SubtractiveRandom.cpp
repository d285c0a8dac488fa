/*
 * Produces a repeatable number sequence from a 56-slot table whose slot 0 stays unused. The
 * constructor fills slots 1 to 55 from the seed and mixes them; Next then walks two indices round
 * the table, overwriting one slot per call. Each result therefore feeds later ones, and the order
 * of calls is part of the sequence.
 */
#include "game/SubtractiveRandom.h"

#include <limits>

namespace NimbGame::Levels {

namespace {
constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t mseed = 161803398;

// 32-bit two's-complement arithmetic without undefined overflow.
std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
} // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    std::int32_t subtraction =
        seed == std::numeric_limits<std::int32_t>::min() ? big : (seed < 0 ? -seed : seed);
    std::int32_t mj = mseed - subtraction;
    seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 visits slots 21, 42, 8 and so on, each of 1 to
        // 54 exactly once.
        int ii = (21 * i) % 55;
        seedArray[ii] = mk;
        mk = Wrap(static_cast<std::int64_t>(mj) - mk);
        if (mk < 0) mk = Wrap(static_cast<std::int64_t>(mk) + big);
        mj = seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The partner lies 31 slots ahead, wrapping within 1 to 55: slot 1 uses 32, slot 25
            // uses 1. Updating in place matters, as later slots read values already changed in
            // this pass.
            seedArray[i] = Wrap(static_cast<std::int64_t>(seedArray[i]) - seedArray[1 + (i + 30) % 55]);
            if (seedArray[i] < 0) seedArray[i] = Wrap(static_cast<std::int64_t>(seedArray[i]) + big);
        }
    }
}

std::int32_t SubtractiveRandom::Next() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    std::int32_t value = Wrap(static_cast<std::int64_t>(seedArray[inext]) - seedArray[inextp]);
    // The maximum itself is excluded from the results, so it is lowered by one.
    if (value == big) --value;
    if (value < 0) value = Wrap(static_cast<std::int64_t>(value) + big);
    seedArray[inext] = value;
    return value;
}

} // namespace NimbGame::Levels
