#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/flow/LevelSceneBase.h"

namespace Gravik::Levels {

/// The outcome of one played level, read when it enters its End phase.
struct LevelResult {
    int levelNumber = 0;   ///< as the player sees it, counted from 1
    std::string levelName; ///< the level data's name ("Level01")
    LevelSceneBase::EndTypes endType = LevelSceneBase::EndTypes::Undefined;
    int crowd = 0;         ///< crowd members at the end, the leader included
    int killedPercent = 0; ///< share of the level's opponents shot down or exploded
    float seconds = 0;     ///< seconds of play
    int score = 0;
};

/// Watches the levels played in a run through the level phase events: records each level's
/// result at the start of its End phase and counts the intros that began after the last result,
/// so a driver (the application, a test, a benchmark) knows when the next level is up. Listens
/// from construction to destruction; several watchers may exist at once.
class LevelResults {
public:
    LevelResults();
    ~LevelResults();
    LevelResults(const LevelResults&) = delete;
    LevelResults& operator=(const LevelResults&) = delete;

    const std::vector<LevelResult>& Results() const { return results; }
    /// Intros begun since the last result (all intros before the first result).
    int IntrosSinceLastResult() const { return introsSinceResult; }
    /// Levels that reached Play so far.
    int PlaysStarted() const { return playsStarted; }
    /// True while a level is between the start of its play and its result.
    bool LevelPlaying() const { return playsSinceResult > 0; }
    /// True once a level has ended and the level after it (or the same one again) is in its intro.
    bool NextLevelReady() const { return !results.empty() && introsSinceResult > 0; }
    /// "Played 2 levels: 1 won, 1 lost".
    std::string Summary() const;
    /// Forgets the results kept so far (a watcher that only needs the latest one stays small over
    /// any number of levels); the counts of intros and plays stay.
    void Clear() { results.clear(); }

private:
    void OnIntroStart();
    void OnPlayStart();
    void OnEndStart();

    std::vector<LevelResult> results;
    int introsSinceResult = 0;
    int playsStarted = 0;
    int playsSinceResult = 0;
    int playingNumber = 0;
    std::string playingName;
    std::uint64_t introToken = 0, playToken = 0, endToken = 0;
};

} // namespace Gravik::Levels
