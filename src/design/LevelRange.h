#pragma once

#include <cstdint>

namespace Gravik::Bot {

/// Plays the level numbers first..last (counted from 1) of the progression one after the other,
/// won or lost: the player's level is set to `first` before the first level loads and, as each
/// level unloads, to the number after it. Create it once the game scene is loaded and before its
/// first frame. Listens from construction to destruction; it never saves the progress itself.
class LevelRange {
public:
    /// `first` < 1 counts as 1, `last` < `first` as `first`.
    LevelRange(int first, int last);
    ~LevelRange();
    LevelRange(const LevelRange&) = delete;
    LevelRange& operator=(const LevelRange&) = delete;

    int First() const { return first; }
    int Last() const { return last; }
    /// Levels that reached their end so far.
    int Ended() const { return ended; }
    /// True once the last level of the range has ended.
    bool Done() const { return ended >= last - first + 1; }

private:
    void OnEndStart();
    void OnUnloadStart();

    int first, last;
    int ended = 0;
    int unloaded = 0;
    std::uint64_t endToken = 0, unloadToken = 0;
};

} // namespace Gravik::Bot
