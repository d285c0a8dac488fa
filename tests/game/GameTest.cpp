/*
 * Drives the game's level loading and unloading on small written content and checks the level
 * data, scenes, signals and log afterwards. A load ends some frames after it is asked for, so the
 * tests step until a counter or callback shows the end and only then look at the result. Requests
 * made while another is running must take their turn, and one that fails must still call back.
 * Saves and extra content are written before the boot that reads them.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/LevelDataDefault.h"
#include "platform/engine/Files.h"
#include "platform/engine/Serialization.h"
#include "run/flow/GravikGameModule.h"

using namespace Platform;
using Gravik::Games::GravikGameModule;
using NimbGame::Games::Game;
using NimbGame::Levels::Level;
using NimbGame::Levels::LevelData;

namespace {

using GameTest::GameContentTest;
using GameTest::Listen;

class GameLevelTest : public GameContentTest {
protected:
    // Boots and steps until the first level finished loading.
    Game& BootToFirstLevel() {
        Game& game = Boot();
        // The counter is not reset here. A test that boots a second time must set it to 0 first,
        // or this returns at once with no level loaded.
        EXPECT_TRUE(StepUntil([&] { return loadEnds >= 1; }));
        return game;
    }
    // Gives "none" when there is no level data, which the unload tests use as the expected text.
    std::string LevelName(Game& game) { return game.GetLevelData() ? game.GetLevelData()->Name() : "none"; }
    int CountTagged(const std::string& tag) {
        int n = 0;
        // Objects kept in the prefab scene are not part of the running level, so they are left
        // out.
        for (auto& go : GetEngine().Objects())
            if (go->CompareTag(tag) && go->GetScene() != &GetEngine().Scenes().PrefabScene()) ++n;
        return n;
    }

    // The counters are declared before the listeners that write to them. Members are destroyed in
    // reverse order, so the listeners detach while the counters still exist.
    int loadEnds = 0;
    int unloadStarts = 0;
    Listen<Game::OnLevelLoadEnd> loadEnd{[this] { ++loadEnds; }};
    Listen<Game::OnLevelUnloadStart> unloadStart{[this] { ++unloadStarts; }};
};

TEST_F(GameLevelTest, FreshStartLoadsLevelZeroIntoTheGameScene) {
    // Capturing starts before the boot, because the line about the missing save is logged during
    // start-up.
    LogCapture log;
    Game& game = BootToFirstLevel();
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Save] Error, can not load from path"), 1)
        << "a fresh data folder gets one line about a missing save";
    EXPECT_EQ(game.GetPlayerProgress().Level(), 0);
    EXPECT_TRUE(game.GetPlayerSetting().SoundEnabled());
    ASSERT_EQ(LevelName(game), "A");
    EXPECT_EQ(unloadStarts, 0) << "nothing to unload on the first load";

    Level* level = game.GetLevelData()->GetLevel();
    ASSERT_NE(level, nullptr);
    GameObject& root = level->GetGameObject();
    // The object is called "Level A" in its scene file; the " - A" is added on loading.
    EXPECT_EQ(root.Name(), "Level A - A");
    EXPECT_EQ(root.GetScene(), game.GetScene());
    // Scene A has three roots: the level, the props and the editor camera. The camera is removed
    // for its tag, which leaves the props as the only child.
    ASSERT_EQ(root.GetTransform().Children().size(), 1u) << "the other root moved under the level";
    EXPECT_EQ(root.GetTransform().Children()[0]->GetGameObject().Name(), "Props A");
    EXPECT_EQ(GetEngine().Scenes().FindScene("A"), nullptr) << "the emptied level scene is unloaded";
    // Covers both tagged objects, the camera at the root and the inactive guide nested under the
    // props.
    EXPECT_EQ(CountTagged("LevelSceneEditor"), 0);
    EXPECT_EQ(level->GetLevelData(), game.GetLevelData());
}

TEST_F(GameLevelTest, TheLoadedLevelDataIsACopyOfTheAsset) {
    Game& game = BootToFirstLevel();
    auto* asset = GetEngine().Assets().Load<LevelData>("resources/A.json");
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(game.GetLevelData(), asset);
    // The level is recorded on the copy alone. The asset stays without one, so loading it again
    // starts from unchanged data.
    EXPECT_EQ(asset->GetLevel(), nullptr);
    // The copy has to keep the derived type and its fields, not just the LevelData part.
    auto* copy = dynamic_cast<Gravik::Levels::LevelDataDefault*>(game.GetLevelData());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->AnalyticsId(), "id-A");
    EXPECT_FLOAT_EQ(game.GetSetting()->DeathColorDuration(), 0.75f);
}

// A save file's text, the name of the level data it should lead to, and whether reading it logs an
// error. The stream operator lets GoogleTest print a case by name.
struct SavedProgress {
    const char* name;
    const char* fileText;
    const char* level;
    bool logsLoadError;
    friend std::ostream& operator<<(std::ostream& os, const SavedProgress& c) { return os << c.name; }
};

class GameSavedProgressTest : public GameLevelTest, public ::testing::WithParamInterface<SavedProgress> {};

TEST_P(GameSavedProgressTest, StartsTheLevelTheProgressionGivesForTheSavedNumber) {
    // Written before the boot, since the game reads its progress while starting.
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("DefaultPlayerProgress.save"), GetParam().fileText));
    LogCapture log;
    Game& game = BootToFirstLevel();
    EXPECT_EQ(LevelName(game), GetParam().level);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "[Save] Error, fail to load file at " + dataDir.File("DefaultPlayerProgress.save")),
              GetParam().logsLoadError ? 1 : 0);
}

// Odd numbers lead to B and even ones to A, so 3 gives B and 2 gives A. An empty object counts as
// level 0. The last text lacks its closing brace, so it logs an error and also starts at A.
INSTANTIATE_TEST_SUITE_P(Files, GameSavedProgressTest,
                         ::testing::Values(SavedProgress{"Three", R"({"level":3})", "B", false},
                                           SavedProgress{"Two", R"({"level":2})", "A", false},
                                           SavedProgress{"Empty", "{}", "A", false},
                                           SavedProgress{"Broken", R"({"level":3)", "A", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameLevelTest, AWonLevelSavedAndRestartedStartsTheNextOne) {
    Game& game = BootToFirstLevel();
    game.GetPlayerProgress().IncrementLevel(1);
    ASSERT_TRUE(game.GetPlayerProgress().Save());
    // Without this the second boot would not wait for its level. That boot also replaces the
    // engine, so the earlier game reference must not be used after it.
    loadEnds = 0;
    Game& again = BootToFirstLevel();
    EXPECT_EQ(again.GetPlayerProgress().Level(), 1);
    EXPECT_EQ(LevelName(again), "B");
}

TEST_F(GameLevelTest, AutoUnloadUnloadsBeforeTheNextLevelStartsLoading) {
    Game& game = BootToFirstLevel();
    // The Ref turns false once the level is destroyed, which a raw pointer could not show. The
    // data pointer on the next line is only compared, never followed.
    Ref<Level> first = game.GetLevelData()->GetLevel();
    LevelData* firstData = game.GetLevelData();
    std::vector<std::string> order;
    Listen<Game::OnLevelUnloadStart> onUnload{[&] {
        order.push_back("unload start");
        EXPECT_EQ(LevelData::LastLoadedLevelData(), firstData) << "the next level has not started loading";
        EXPECT_TRUE(first);
    }};
    Listen<Game::OnLevelLoadEnd> onLoadEnd{[&] {
        order.push_back("load end");
        ASSERT_NE(game.GetLevelData(), nullptr);
        EXPECT_NE(game.GetLevelData()->GetLevel(), nullptr) << "the new level is in place";
    }};
    bool called = false;
    // The lambdas capture locals by reference, so the test has to step until the callback has run
    // before it returns.
    game.LoadLevel(1, true, [&] {
        order.push_back("callback");
        called = true;
    });
    EXPECT_TRUE(StepUntil([&] { return called; }));
    // The load end signal comes before the caller's callback, so listeners have already reacted
    // when the callback runs.
    EXPECT_EQ(order, (std::vector<std::string>{"unload start", "load end", "callback"}));
    EXPECT_EQ(LevelName(game), "B");
    // One more frame lets a pending destroy take effect before the reference is read.
    Step();
    EXPECT_FALSE(first) << "the old level is destroyed";
}

TEST_F(GameLevelTest, WithoutAutoUnloadTheOldLevelStays) {
    Game& game = BootToFirstLevel();
    Ref<Level> first = game.GetLevelData()->GetLevel();
    game.LoadLevel(1, false, {});
    // The boot already counted one load end, so the second belongs to this load. No callback is
    // passed, which leaves the counter as the way to wait.
    EXPECT_TRUE(StepUntil([&] { return loadEnds >= 2; }));
    EXPECT_EQ(unloadStarts, 0);
    EXPECT_EQ(LevelName(game), "B");
    EXPECT_TRUE(first);
    EXPECT_EQ(first->GetGameObject().GetScene(), game.GetScene());
}

TEST_F(GameLevelTest, UnloadLevelDestroysTheLevelAndEmptiesTheData) {
    Game& game = BootToFirstLevel();
    Ref<Level> level = game.GetLevelData()->GetLevel();
    bool called = false;
    game.UnloadLevel([&] { called = true; });
    // With no load running, the unload calls back before it returns, without a frame in between.
    // The object itself is gone only after the step below.
    EXPECT_TRUE(called);
    EXPECT_EQ(unloadStarts, 1);
    EXPECT_EQ(game.GetLevelData(), nullptr);
    Step();
    EXPECT_FALSE(level);

    called = false;
    game.UnloadLevel([&] { called = true; });
    EXPECT_TRUE(called) << "with no level the callback still runs";
    // Still 1, so an unload with nothing loaded sends no signal.
    EXPECT_EQ(unloadStarts, 1);
}

TEST_F(GameLevelTest, ModulesAreFoundInitialisedAndReleasedWithTheGame) {
    Game& game = Boot();
    ASSERT_EQ(game.GameModules().size(), 1u);
    EXPECT_EQ(game.GetModule<GravikGameModule>(), GravikGameModule::Instance());
    EXPECT_NE(GravikGameModule::Instance(), nullptr);
    // The game is a component on the same object but not one of its modules, so asking for it
    // finds nothing.
    EXPECT_EQ(game.GetModule<NimbGame::Games::Game>(), nullptr);
    Destroy(game.GetGameObject());
    Step();
    EXPECT_EQ(GravikGameModule::Instance(), nullptr);
    EXPECT_EQ(Game::Instance(), nullptr);
}

TEST_F(GameLevelTest, WithoutAProgressionNothingLoadsAndAnErrorIsLogged) {
    Game& game = Boot();
    // Boot() steps no frame, so the progression is gone before the first level is asked for.
    game.SetLevelProgression(nullptr);
    LogCapture log;
    Step(20);
    EXPECT_EQ(game.GetLevelData(), nullptr);
    // Twenty frames and a single line: the failed start is not tried again each frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "Game.LoadLevel: no level progression"), 1);
}

/// Level components in play in the running scenes.
int LiveLevels(Engine& engine) {
    int n = 0;
    for (auto& go : engine.Objects())
        if (go->GetScene() != &engine.Scenes().PrefabScene() && InPlay(go.get()) && go->GetComponent<Level>())
            ++n;
    return n;
}

// A callback may ask for another load. The inner request does not finish inside the call: "first
// returns" is recorded before "second A", so the outer callback completes first.
TEST_F(GameLevelTest, ALoadCallbackThatLoadsTheNextLevelFinishesBoth) {
    Game& game = BootToFirstLevel();
    std::vector<std::string> order;
    game.LoadLevel(1, true, [&] {
        order.push_back("first " + LevelName(game));
        game.LoadLevel(0, true, [&] { order.push_back("second " + LevelName(game)); });
        order.push_back("first returns");
    });
    EXPECT_TRUE(StepUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first B", "first returns", "second A"}));
    Step();
    EXPECT_EQ(LiveLevels(GetEngine()), 1);
    // One unload for the first A as B comes in, and one for B as the second A comes in.
    EXPECT_EQ(unloadStarts, 2);
}

TEST_F(GameLevelTest, TwoLoadsInOneFrameRunInTurnAndLeaveOneLevel) {
    Game& game = BootToFirstLevel();
    std::vector<std::string> order;
    game.LoadLevel(1, true, [&] { order.push_back("first " + LevelName(game)); });
    // Asked for while the first load is still running, so it waits. Each callback must see its own
    // level, B and then A, rather than the last one requested.
    game.LoadLevel(0, true, [&] { order.push_back("second " + LevelName(game)); });
    EXPECT_TRUE(game.IsLevelBusy());
    EXPECT_TRUE(StepUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first B", "second A"}));
    EXPECT_FALSE(game.IsLevelBusy());
    Step();
    EXPECT_EQ(LiveLevels(GetEngine()), 1);
    ASSERT_NE(game.GetLevelData(), nullptr);
    Level* level = game.GetLevelData()->GetLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Name(), "Level A - A");
    // The level and the data must point at each other, so nothing from the load of B is left in
    // either.
    EXPECT_EQ(level->GetLevelData(), game.GetLevelData());
}

TEST_F(GameLevelTest, AnUnloadAskedForDuringALoadWaitsForIt) {
    Game& game = BootToFirstLevel();
    std::vector<std::string> order;
    game.LoadLevel(1, true, [&] { order.push_back("loaded " + LevelName(game)); });
    game.UnloadLevel([&] { order.push_back("unloaded " + LevelName(game)); });
    // Unlike an unload on an idle game, this one must not call back at once; it waits for the load
    // ahead of it.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(StepUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"loaded B", "unloaded none"}));
    Step();
    EXPECT_EQ(LiveLevels(GetEngine()), 0) << "nothing left behind";
}

// The asset to load and the one error line it must cause.
struct BrokenLevel {
    const char* name;
    const char* asset;
    const char* error;
    friend std::ostream& operator<<(std::ostream& os, const BrokenLevel& c) { return os << c.name; }
};

class GameBrokenLevelTest : public GameLevelTest, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(GameBrokenLevelTest, ALevelThatCannotLoadStillCallsBackAndLaterLoadsWork) {
    // These files are written before the boot restarts the engine on the content. One level data
    // names a scene that has no file, the other a scene that loads but holds no level component.
    Write("resources/Missing.json", R"({"type": "Gravik.Levels.LevelDataDefault", "sceneName": "Missing"})");
    Write("levels/Bare.scene.json", R"({"objects": [{"id": 1, "name": "No level here"}]})");
    Write("resources/Bare.json", R"({"type": "Gravik.Levels.LevelDataDefault", "sceneName": "Bare"})");
    Game& game = BootToFirstLevel();
    auto* broken = GetEngine().Assets().Load<LevelData>(GetParam().asset);
    ASSERT_NE(broken, nullptr);
    LogCapture log;
    bool called = false;
    // Passes the level data directly, so the progression has no part in the choice.
    game.LoadLevel(*broken, true, [&] { called = true; });
    EXPECT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().error), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "one line for the root cause";
    EXPECT_TRUE(GetEngine().RunFailed()) << "the application exits with code 2";
    // The old level was unloaded for the failed one, so the game is left with none.
    EXPECT_EQ(game.GetLevelData(), nullptr);
    EXPECT_EQ(loadEnds, 1) << "no load end for a level that did not load";

    called = false;
    // A failed load must not leave the game busy, or this request would wait for ever.
    game.LoadLevel(1, true, [&] { called = true; });
    EXPECT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(LevelName(game), "B");
    Step();
    EXPECT_EQ(LiveLevels(GetEngine()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameBrokenLevelTest,
    ::testing::Values(BrokenLevel{"MissingScene", "resources/Missing.json",
                                  "LoadScene: no scene named \"Missing\""},
                      BrokenLevel{"SceneWithoutLevel", "resources/Bare.json",
                                  "Level: the level scene \"Bare\" holds no active level component"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameLevelTest, ALoadThatFindsNoLevelStillCallsBack) {
    Game& game = BootToFirstLevel();
    game.SetLevelProgression(nullptr);
    LogCapture log;
    bool called = false;
    // No number is given and there is no progression to ask, so the request fails before anything
    // is unloaded, despite auto unload. The callback runs inside the call, with no frame stepped.
    game.LoadLevel(std::nullopt, true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(log.Count(LogLevel::Error, "Game.LoadLevel: no level progression"), 1);
    EXPECT_EQ(LevelName(game), "A") << "the current level stays";
}

} // namespace
