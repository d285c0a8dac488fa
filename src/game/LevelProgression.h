#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/LevelData.h"
#include "game/SubtractiveRandom.h"
#include "platform/engine/Assets.h"

namespace NimbGame::Levels {

/// A bag of interchangeable levels, drawn in a seeded order.
struct Step {
    std::vector<Platform::Ref<LevelData>> levels;
    template <class V> void Reflect(V& v) { v("levels", levels); }
};

/// A cycle of steps applying from level number `levelMin` up to the next loop's.
struct Loop {
    std::int32_t levelMin = 0;
    std::vector<Step> steps;
    std::int32_t LevelMin() const { return levelMin; }
    template <class V> void Reflect(V& v) {
        v("levelMin", levelMin);
        v("steps", steps);
    }
};

/// `list` reordered by one draw `a` of a SubtractiveRandom seeded with `seed`: the first element
/// stays first, then the element at `a` modulo the remaining count is taken, again and again.
template <class T> std::vector<T> SeededOrder(const std::vector<T>& list, std::int32_t seed) {
    std::vector<T> copy = list;
    std::vector<T> result;
    if (copy.empty()) return result;
    result.reserve(copy.size());
    const std::int32_t a = SubtractiveRandom(seed).Next();
    result.push_back(copy.front());
    copy.erase(copy.begin());
    while (!copy.empty()) {
        auto position = static_cast<std::size_t>(a) % copy.size();
        result.push_back(copy[position]);
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return result;
}

/// Orders the levels: which level asset the player gets for a level number. Endless (the last
/// loop cycles forever), varied (each step draws its levels in a seeded order that changes every
/// `n` numbers) and the same on every run and device.
class LevelProgression : public Platform::Asset {
    GRAVIK_OBJECT(LevelProgression, Platform::Asset)

public:
    /// The level for number `index` (0-based): `defaultlevel` below the first loop; else, in the
    /// last loop whose `levelMin` <= `index`, step (`index` - `levelMin`) mod steps, and in it the
    /// entry `index` mod n of the step's levels ordered with seed `seed` + `index` / n. Computed
    /// once per number and then served from the run-time cache. A loop without steps or a step
    /// without levels logs one error and gives `defaultlevel`. Null when the chosen entry is empty.
    LevelData* GetLevel(std::int32_t index) const;

    LevelData* Defaultlevel() const { return defaultlevel.Get(); }
    std::int32_t Seed() const { return seed; }
    const std::vector<Loop>& Loops() const { return loops; }
    /// The level returned last, or null.
    LevelData* CachedLevel() const { return cachedLevel.Get(); }
    /// Forgets the per-run choices (the next GetLevel computes again).
    void ClearCache() const;

    /// Editing in code (tests, generated content); clears the cache.
    void SetDefaultlevel(LevelData* value);
    void SetSeed(std::int32_t value);
    void SetLoops(std::vector<Loop> value);

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("defaultlevel", defaultlevel);
        v("seed", seed);
        v("loops", loops);
    }

private:
    LevelData* Choose(std::int32_t index, bool& cacheable) const;

    Platform::Ref<LevelData> defaultlevel;
    std::int32_t seed = 0;
    std::vector<Loop> loops;
    // Run-time memo of the choices: never written to the file, and no change to the level data.
    // A session can ask for tens of thousands of numbers, so each keeps 8 bytes: its number and
    // the position of its level among the few distinct levels chosen so far, sorted by number.
    mutable std::vector<std::pair<std::int32_t, std::uint32_t>> cachedLevels;
    mutable std::vector<Platform::Ref<LevelData>> cachedChoices;
    mutable Platform::Ref<LevelData> cachedLevel;
};

} // namespace NimbGame::Levels
