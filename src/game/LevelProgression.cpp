/*
 * Maps a level number to a level asset and remembers the answer. GetLevel searches the sorted memo
 * first; on a miss, Choose goes from loop to step to seeded order and reports through its flag
 * whether the result may be stored. The setters drop the memo along with the data it was derived
 * from.
 */
#include "game/LevelProgression.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Levels {

GRAVIK_REGISTER(LevelProgression)

using Platform::Log;

namespace {
// Modulo that stays in [0, n) for negative numbers too.
std::int64_t FloorMod(std::int64_t value, std::int64_t n) {
    // The remainder takes the sign of the dividend: -1 % 3 is -1, which becomes 2.
    std::int64_t r = value % n;
    return r < 0 ? r + n : r;
}
} // namespace

LevelData* LevelProgression::GetLevel(std::int32_t index) const {
    auto at = std::lower_bound(cachedLevels.begin(), cachedLevels.end(), index,
                               [](const std::pair<std::int32_t, std::uint32_t>& entry, std::int32_t number) {
                                   return entry.first < number;
                               });
    if (at != cachedLevels.end() && at->first == index) {
        cachedLevel = cachedChoices[at->second];
        return cachedLevel.Get();
    }
    bool cacheable = false;
    LevelData* chosen = Choose(index, cacheable);
    // Fallbacks to the default level leave the flag false, so they are worked out, and their
    // errors logged, on every call.
    if (cacheable) {
        const Platform::Ref<LevelData> ref(chosen);
        auto choice = std::find_if(cachedChoices.begin(), cachedChoices.end(),
                                   [&](const Platform::Ref<LevelData>& c) { return c.Id() == ref.Id(); });
        // Appending at the end keeps the positions already stored in cachedLevels valid.
        if (choice == cachedChoices.end()) choice = cachedChoices.insert(choice, ref);
        // Choose leaves cachedLevels alone, so `at` is still the lower bound, and inserting there
        // keeps the order the search relies on.
        cachedLevels.insert(at, {index, static_cast<std::uint32_t>(choice - cachedChoices.begin())});
    }
    cachedLevel = chosen;
    return chosen;
}

LevelData* LevelProgression::Choose(std::int32_t index, bool& cacheable) const {
    const Loop* loop = nullptr;
    // Searched from the back, so the later entry wins: with loops from 0, 10 and 20, number 15
    // gets the one from 10.
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        if (it->levelMin <= index) {
            loop = &*it;
            break;
        }
    }
    if (!loop) return defaultlevel.Get();
    if (loop->steps.empty()) {
        Log::Error("LevelProgression {}: the loop from level {} has no steps", Name(), loop->levelMin);
        return defaultlevel.Get();
    }
    const auto stepCount = static_cast<std::int64_t>(loop->steps.size());
    const Step& step = loop->steps[static_cast<std::size_t>(
        FloorMod(static_cast<std::int64_t>(index) - loop->levelMin, stepCount))];
    if (step.levels.empty()) {
        Log::Error("LevelProgression {}: a step of the loop from level {} has no levels", Name(),
                   loop->levelMin);
        return defaultlevel.Get();
    }
    const auto n = static_cast<std::int64_t>(step.levels.size());
    // The order changes every n numbers; the seed wraps like the 32-bit value it is.
    auto orderSeed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(static_cast<std::int32_t>(index / n)));
    std::vector<Platform::Ref<LevelData>> order = SeededOrder(step.levels, orderSeed);
    cacheable = true;
    // With seed 5, number 7 and three levels, the order is drawn with seed 5 + 2 = 7 and entry 1
    // is taken.
    return order[static_cast<std::size_t>(FloorMod(index, n))].Get();
}

void LevelProgression::ClearCache() const {
    // The entries hold positions into cachedChoices, so both lists must be emptied together.
    cachedLevels.clear();
    cachedChoices.clear();
    cachedLevel.Reset();
}

void LevelProgression::SetDefaultlevel(LevelData* value) {
    defaultlevel = value;
    ClearCache();
}

void LevelProgression::SetSeed(std::int32_t value) {
    seed = value;
    ClearCache();
}

void LevelProgression::SetLoops(std::vector<Loop> value) {
    loops = std::move(value);
    ClearCache();
}

} // namespace NimbGame::Levels
