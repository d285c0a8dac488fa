/*
 * Boots the shipped content through the start-up hooks and the "Game" scene, then looks at what
 * stands after 60 frames: the level's phase, its log lines, the settings and touch input. The
 * second test plants a saved progress file and boots twice, to see that the same save brings up
 * the same level.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Files.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Levels::LevelSceneDefault;
using NimbGame::Games::Game;

namespace {

// The game as it ships: the repository's content, from start-up to the first level's intro.
class GameBootTest : public Testing::EngineTest {
protected:
    // A failed ASSERT in here leaves Boot but not the test that called it, so the tests check for
    // a missing level scene or the name "none" themselves.
    void Boot() {
        RestartEngine();
        StartupHooks::RunAll(GetEngine());
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        Step(60);
    }
    std::string CurrentLevel() {
        Game* game = Game::Instance();
        return game && game->GetLevelData() ? game->GetLevelData()->Name() : "none";
    }
};

TEST_F(GameBootTest, AFreshStartReachesTheIntroOfLevelZero) {
    LogCapture log;
    Boot();
    ASSERT_NE(LevelSceneDefault::Instance(), nullptr);
    EXPECT_EQ(LevelSceneDefault::Instance()->State(), LevelSceneDefault::States::Intro);
    EXPECT_EQ(CurrentLevel(), "Level01");
    // An exact count also catches a phase that is entered twice.
    EXPECT_EQ(log.Count(LogLevel::Message, "Level phase Load (Level01)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Level phase Intro (Level01)"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(GetEngine().FindWithTag("LevelSceneEditor"), nullptr);
    const NimbGame::Games::Setting* setting = Game::Instance()->GetSetting();
    ASSERT_NE(setting, nullptr);
    ASSERT_NE(setting->ShakeShootOpponent(), nullptr);
    ASSERT_NE(setting->ShakeExplodeOpponent(), nullptr);
    EXPECT_FLOAT_EQ(setting->ShakeShootOpponent()->duration, 0.15f);
    // The game module switched touch input on at the game's start.
    ASSERT_NE(BrelkTools::TouchInput::TouchInputHandler::INSTANCE(), nullptr);
    EXPECT_TRUE(BrelkTools::TouchInput::TouchInputHandler::INSTANCE()->IsInputActive());
}

TEST_F(GameBootTest, RunningAgainOnTheSameDataReproducesTheLevel) {
    // Has to be written before Boot, because the level is chosen while the game starts.
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("DefaultPlayerProgress.save"), R"({"level":7})"));
    Boot();
    std::string first = CurrentLevel();
    ASSERT_NE(first, "none");
    // Comparing with entry 7 of the progression ties the loaded level to the saved number, without
    // fixing a level name here.
    EXPECT_EQ(Game::Instance()->GetLevelProgression()->GetLevel(7)->Name(), first);
    Boot();
    EXPECT_EQ(CurrentLevel(), first);
    EXPECT_EQ(LevelSceneDefault::Instance()->State(), LevelSceneDefault::States::Intro);
}

} // namespace
