/*
 * Works out which level asset a level number gets, narrowing from loop to step to one entry of a
 * seeded order. The result depends only on the number and the asset's fields, so repeated calls
 * agree without any stored state.
 */
#include "game/Progression.h"

#include "game/LevelProgression.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace NimbKit::LevelManagers {

GRAVIK_REGISTER(Level, "NimbKit.LevelManagers.Level")
GRAVIK_REGISTER(Progression, "NimbKit.LevelManagers.Progression")

namespace {
std::int64_t FloorMod(std::int64_t value, std::int64_t n) {
    const std::int64_t r = value % n;
    return r < 0 ? r + n : r;
}
} // namespace

Level* Progression::GetLevel(std::int32_t index) const {
    const Loop* loop = nullptr;
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        if (it->levelMin <= index) {
            loop = &*it;
            break;
        }
    if (!loop) return defaultlevel.Get();
    if (loop->steps.empty()) {
        Platform::Log::Error("Progression {}: the loop from level {} has no steps", Name(), loop->levelMin);
        return defaultlevel.Get();
    }
    const auto stepCount = static_cast<std::int64_t>(loop->steps.size());
    // The difference is taken in 64 bits because a negative levelMin can push it past the 32-bit
    // range. Number 13 in a two-step loop from 10 gets step 1.
    const Step& step = loop->steps[static_cast<std::size_t>(
        FloorMod(static_cast<std::int64_t>(index) - loop->levelMin, stepCount))];
    if (step.levels.empty()) {
        Platform::Log::Error("Progression {}: a step of the loop from level {} has no levels", Name(),
                             loop->levelMin);
        return defaultlevel.Get();
    }
    const auto n = static_cast<std::int64_t>(step.levels.size());
    // Unsigned addition lets the seed wrap: 2147483647 plus 1 becomes -2147483648.
    const auto orderSeed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(static_cast<std::int32_t>(index / n)));
    const std::vector<Platform::Ref<Level>> order = NimbGame::Levels::SeededOrder(step.levels, orderSeed);
    return order[static_cast<std::size_t>(FloorMod(index, n))].Get();
}

} // namespace NimbKit::LevelManagers
