#pragma once

#include <cstdint>

#include "game/SaveData.h"

namespace NimbGame::Saves {

/// The player's progress: the number of levels won so far, which is also the index of the level
/// to play next. Saved as {"level":3}.
class PlayerProgress : public BrelkTools::Core::Save::SaveData<PlayerProgress> {
public:
    std::int32_t Level() const { return level; }
    /// Adds `value` to the level (a win adds 1). Does not save.
    void IncrementLevel(std::int32_t value);
    /// Sets the level. Does not save.
    void ResetLevel(std::int32_t value) { level = value; }

    template <class V> void Reflect(V& v) { v("level", level); }

private:
    std::int32_t level = 0;
};

} // namespace NimbGame::Saves
