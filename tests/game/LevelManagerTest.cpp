/*
 * Drives a level manager through simulated engine frames and checks which level is current, which
 * callbacks ran and in what order levels came and went. TimedLevel stands in for real content: its
 * load ends after a set number of OnUpdate calls, so a test moves a load forward with Step. The
 * manager plays copies of the levels, so the tests read the static log shared by every TimedLevel
 * rather than counters on the assets. The fixture owns the level assets and the progression, and
 * the game only points at them, so a test can edit either before asking for a level.
 */
#include "game/LevelManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Progression.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

namespace GameTest {

/// A level that takes `loadFrames` frames to come in, and counts the ticks it gets.
class TimedLevel final : public NimbKit::LevelManagers::Level {
    GRAVIK_OBJECT(TimedLevel, NimbKit::LevelManagers::Level)

public:
    // With loadFrames at zero or below, Finish runs inside this call, so the callback fires before
    // Load returns. Tests rely on that to read the current level straight after LoadLevel, without
    // stepping.
    void Load(std::function<void()> callback) override {
        ++loads;
        pending = std::move(callback);
        framesLeft = loadFrames;
        if (framesLeft <= 0) Finish();
    }
    void Unload(std::function<void()> callback) override {
        ++unloads;
        log().push_back("unload " + Name());
        if (callback) callback();
    }
    void OnUpdate() override {
        ++updates;
        // A non-empty pending marks a load in progress, so the countdown stops once it has
        // finished. With loadFrames at 3, framesLeft goes 2, 1, 0 and the third update ends the
        // load.
        if (pending && --framesLeft <= 0) Finish();
    }
    void OnFixedUpdate() override { ++fixedUpdates; }
    void OnLateUpdate() override { ++lateUpdates; }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        // Only the setting is reflected. The counters, framesLeft and the waiting callback are
        // run-time state and stay out of the level's reflected data.
        v("loadFrames", loadFrames);
    }

    /// What happened to every level, in order.
    static std::vector<std::string>& log() {
        // The static local is one list for the whole process, so lines from one test would still
        // be there in the next unless they are cleared.
        static std::vector<std::string> lines;
        return lines;
    }

    int loadFrames = 0;
    int loads = 0, unloads = 0, updates = 0, fixedUpdates = 0, lateUpdates = 0;

private:
    void Finish() {
        log().push_back("loaded " + Name());
        // The callback moves to a local and the member is emptied before the call. If the callback
        // starts another load on this level, the new pending callback is not wiped afterwards. The
        // explicit nullptr matters because a moved-from std::function has no guaranteed state.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    std::function<void()> pending;
    int framesLeft = 0;
};

/// The game: drives its levels through the framework's manager.
class RunnerGame final : public NimbKit::LevelManagers::LevelManager<RunnerGame> {
    GRAVIK_OBJECT(RunnerGame, NimbKit::LevelManagers::LevelManager<RunnerGame>)

public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

GRAVIK_REGISTER(TimedLevel, "GameTest.TimedLevel")
GRAVIK_REGISTER(RunnerGame, "GameTest.RunnerGame")

} // namespace GameTest

namespace {

using namespace Platform;
using GameTest::RunnerGame;
using GameTest::TimedLevel;
using NimbKit::LevelManagers::Loop;
using NimbKit::LevelManagers::Progression;
using LevelStep = NimbKit::LevelManagers::Step;

class LevelManagerTest : public Testing::EngineTest {
protected:
    LevelManagerTest() {
        TimedLevel::log().clear();
        for (const char* name : {"Intro", "Forest", "Cave", "Sky"}) {
            auto level = std::make_unique<TimedLevel>();
            level->SetName(name);
            level->loadFrames = 3;
            // The loops below store raw pointers to these levels. Each level lives in its own heap
            // allocation, so its address stays valid when the vector grows.
            levels.push_back(std::move(level));
        }
        // Level 0 is the intro; from 1 on, a step with the three others, drawn in a seeded order.
        progression.defaultlevel = levels[0].get();
        progression.seed = 7;
        Loop first;
        first.levelMin = 0;
        first.steps.push_back(LevelStep{{levels[0].get()}});
        Loop endless;
        endless.levelMin = 1;
        endless.steps.push_back(LevelStep{{levels[1].get(), levels[2].get(), levels[3].get()}});
        progression.loops = {first, endless};
        game = &Make("Game").AddComponent<RunnerGame>();
        // The game gets the address of the fixture's progression, so later edits to its loops or
        // default level affect the next LoadLevel.
        game->progression = &progression;
    }
    std::string CurrentName() const { return game->CurrentLevel() ? game->CurrentLevel()->Name() : "none"; }

    std::vector<std::unique_ptr<TimedLevel>> levels;
    Progression progression;
    RunnerGame* game = nullptr;
};

TEST_F(LevelManagerTest, AGamePlaysItsLevelsOneAfterTheOtherThroughTheManager) {
    int finished = 0;
    game->LoadLevel(0, true, [&] { ++finished; });
    EXPECT_TRUE(game->IsLoading());
    EXPECT_EQ(finished, 0) << "the level takes a few frames to load";
    // Three updates complete the load; five frames leave a margin.
    Step(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CurrentName(), "Intro");
    EXPECT_FALSE(game->IsLoading());

    // The next numbers come from the endless loop, each from a copy of its asset.
    std::vector<std::string> played;
    for (int number = 1; number <= 6; ++number) {
        game->LoadLevel(number, true, [&] { ++finished; });
        Step(5);
        played.push_back(CurrentName());
        EXPECT_EQ(game->CurrentLevel()->Name(), progression.GetLevel(number)->Name());
        EXPECT_NE(game->CurrentLevel(), progression.GetLevel(number)) << "a copy, never the asset";
    }
    EXPECT_EQ(finished, 7);
    // Every three numbers the step serves each of its levels once.
    for (std::size_t i = 0; i < 6; i += 3) {
        std::vector<std::string> three(played.begin() + static_cast<std::ptrdiff_t>(i),
                                       played.begin() + static_cast<std::ptrdiff_t>(i + 3));
        std::sort(three.begin(), three.end());
        EXPECT_EQ(three, (std::vector<std::string>{"Cave", "Forest", "Sky"}));
    }
    // Each level went before the next came in.
    const std::vector<std::string>& log = TimedLevel::log();
    // Seven levels were loaded but only six unloaded, because the last one is still current.
    ASSERT_EQ(log.size(), 7u + 6u);
    EXPECT_EQ(log[0], "loaded Intro");
    EXPECT_EQ(log[1], "unload Intro");
    // From index 1 the log alternates: odd entries are unloads and the even entry after each is
    // the next load. Calling rfind with position 0 tests for a prefix.
    for (std::size_t i = 1; i + 1 < log.size(); i += 2) {
        EXPECT_EQ(log[i].rfind("unload ", 0), 0u) << log[i];
        EXPECT_EQ(log[i + 1].rfind("loaded ", 0), 0u) << log[i + 1];
    }
    for (const auto& asset : levels) EXPECT_EQ(asset->loads, 0) << "the assets themselves are never loaded";
}

TEST_F(LevelManagerTest, TheCurrentLevelGetsTheManagersTicks) {
    // The asset is changed before the load so that the played copy loads at once and receives all
    // ten of the frames stepped below.
    levels[0]->loadFrames = 0;
    game->LoadLevel(0, true);
    auto* level = static_cast<TimedLevel*>(game->CurrentLevel());
    ASSERT_NE(level, nullptr);
    Step(10);
    EXPECT_EQ(level->updates, 10);
    EXPECT_EQ(level->lateUpdates, 10);
    // Fixed updates follow their own time step, so their number need not match the ten frames.
    EXPECT_GT(level->fixedUpdates, 0);
}

TEST_F(LevelManagerTest, WithoutAutoUnloadTheCallerKeepsTheOldLevelItsUnloadNeverRuns) {
    levels[0]->loadFrames = 0;
    game->LoadLevel(0, true);
    game->LoadLevel(1, false);
    Step(5);
    EXPECT_NE(CurrentName(), "Intro");
    EXPECT_EQ(std::count(TimedLevel::log().begin(), TimedLevel::log().end(), std::string("unload Intro")), 0);
}

TEST_F(LevelManagerTest, NoLevelForTheNumberLogsOneErrorAndStillCallsBack) {
    int finished = 0;
    progression.defaultlevel = nullptr;
    // The loop that remains starts at 1, so with the default level gone too, number 0 matches
    // nothing. The callback must still fire once, or a caller waiting for the load would hang.
    progression.loops.erase(progression.loops.begin());
    LogCapture log;
    game->LoadLevel(0, true, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game->CurrentLevel(), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    game->progression = nullptr;
    game->LoadLevel(2, true, [&] { ++finished; });
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(LevelManagerTest, ALoadAskedWhileOneRunsReplacesIt) {
    int first = 0, second = 0;
    game->LoadLevel(1, true, [&] { ++first; });
    // One of the three loading frames passes, so the first load is still pending when the second
    // request arrives. Its callback is dropped, not called late.
    Step(1);
    game->LoadLevel(0, true, [&] { ++second; });
    Step(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(CurrentName(), "Intro");
}

TEST_F(LevelManagerTest, TheProgressionsChoiceFollowsTheLoopsAndIsNotCached) {
    TimedLevel& a = *levels[1];
    TimedLevel& b = *levels[2];
    Progression p;
    p.defaultlevel = levels[0].get();
    Loop loop;
    loop.levelMin = 2;
    loop.steps = {LevelStep{{&a}}, LevelStep{{&b}}};
    p.loops = {loop};
    EXPECT_EQ(p.GetLevel(1), levels[0].get()) << "below the first loop";
    EXPECT_EQ(p.GetLevel(2), &a);
    EXPECT_EQ(p.GetLevel(3), &b);
    // Two steps repeat from level 2 on: 10 - 2 = 8, and 8 is a multiple of 2, so number 10 lands
    // on the first step again.
    EXPECT_EQ(p.GetLevel(10), &a);
    p.loops[0].steps = {LevelStep{{&b}}};
    EXPECT_EQ(p.GetLevel(2), &b) << "worked out again on every call";
    // A loop that covers the number but has no steps is an error, and the default level is the
    // fallback.
    p.loops[0].steps.clear();
    LogCapture log;
    EXPECT_EQ(p.GetLevel(2), levels[0].get());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

} // namespace
