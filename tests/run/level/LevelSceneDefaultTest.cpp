/*
 * Moves a level through its phases by calling GoToIntro, GoToOutro and GoToEnd directly, and
 * checks which moves are taken and which leave the state alone with a warning. The level here has
 * no intro screen and no game behind it, so play starts by itself and unloading logs an error
 * instead of bringing up a next level. The killed percentage is tested apart, from a table.
 */
#include "run/level/LevelSceneDefault.h"

#include <string>

#include <gtest/gtest.h>

#include "run/RunFixture.h"

using namespace Platform;
using Gravik::Levels::LevelSceneDefault;
using States = LevelSceneDefault::States;
using EndTypes = LevelSceneDefault::EndTypes;

namespace {

class LevelSceneDefaultTest : public Testing::RunTest {
protected:
    // Leaves the level in Play, which the tests that call it build on.
    void StraightLevel() { MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}); }
};

struct KilledCase {
    const char* name;
    int dead, total, percent;
};
// GoogleTest finds this by argument lookup and prints the row's name in messages instead of its
// raw bytes.
void PrintTo(const KilledCase& row, std::ostream* os) {
    *os << row.name;
}
class KilledPercentTest : public ::testing::TestWithParam<KilledCase> {};

TEST_P(KilledPercentTest, IsRoundedHalfToEvenAndZeroWithoutOpponents) {
    EXPECT_EQ(LevelSceneDefault::KilledPercent(GetParam().dead, GetParam().total), GetParam().percent);
}

// 1 of 8 is 12.5 and goes down to the even 12, while 3 of 8 is 37.5 and goes up to the even 38.
// Rounding halves up would give 13 for the first.
INSTANTIATE_TEST_SUITE_P(Counts, KilledPercentTest,
                         ::testing::Values(KilledCase{"EightOfTen", 8, 10, 80},
                                           KilledCase{"OneOfEight", 1, 8, 12},
                                           KilledCase{"ThreeOfEight", 3, 8, 38},
                                           KilledCase{"AllOfThree", 3, 3, 100},
                                           KilledCase{"NoOpponents", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<KilledCase>& row) { return row.param.name; });

TEST_F(LevelSceneDefaultTest, TheOutroStartsOnlyFromPlay) {
    // Holds the level in Load until GoToIntro is called by hand. The switch is static, so it is
    // turned on again further down.
    LevelSceneDefault::SetAutoLoading(false);
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100)}, false);
    Step(2);
    ASSERT_EQ(level->State(), States::Load);
    LogCapture log;
    level->GoToOutro();
    EXPECT_EQ(level->State(), States::Load);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    level->GoToIntro();
    LevelSceneDefault::SetAutoLoading(true);
    EXPECT_TRUE(controller->GetGameObject().ActiveSelf());
    Step(2);
    ASSERT_EQ(level->State(), States::Play) << "without an intro screen play starts by itself";
    level->GoToOutro();
    EXPECT_EQ(level->State(), States::Outro);
    level->GoToOutro();
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3) << "the missing intro screen, then the outro twice";
}

TEST_F(LevelSceneDefaultTest, ALostLevelCannotBeEndedAsWonAfterwards) {
    StraightLevel();
    ASSERT_EQ(level->State(), States::Play);
    LogCapture log;
    level->GoToEnd(EndTypes::Lose);
    EXPECT_EQ(level->State(), States::End);
    // The first end type stands: the second call only warns, and the result is logged once.
    level->GoToEnd(EndTypes::Win);
    EXPECT_EQ(level->EndType(), EndTypes::Lose);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Level result: level 0 (Level) Lose, crowd 0, killed 0%"), 1);
}

TEST_F(LevelSceneDefaultTest, ACrowdLostDuringTheIntroEndsTheLevelAsLost) {
    LevelSceneDefault::SetAutoLoading(false);
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100)}, false);
    Step(2);
    level->GoToIntro();
    LevelSceneDefault::SetAutoLoading(true);
    // No frame is stepped between GoToIntro and the loss, because without an intro screen the
    // level would move on to Play.
    ASSERT_EQ(level->State(), States::Intro);
    LogCapture log;
    level->GoToEnd(EndTypes::Lose);
    EXPECT_EQ(level->State(), States::End);
    EXPECT_EQ(level->EndType(), EndTypes::Lose);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Message, "Level result: level 0 (Level) Lose, crowd 0"), 1);
    Run(2.0f);
    EXPECT_EQ(level->State(), States::Unload) << "the loss runs its course like one in play";
}

TEST_F(LevelSceneDefaultTest, TheOutroMayEndAsLostOrWonButNotTwice) {
    StraightLevel();
    level->GoToOutro();
    level->GoToEnd(EndTypes::Win);
    // Reached inside the GoToEnd call itself, with no frame stepped.
    EXPECT_EQ(level->State(), States::Unload) << "a won level goes from its end straight to unloading";
    EXPECT_EQ(level->EndType(), EndTypes::Win);
    LogCapture log;
    level->GoToEnd(EndTypes::Lose);
    EXPECT_EQ(level->EndType(), EndTypes::Win);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(LevelSceneDefaultTest, ALossWaitsThenUnloadsAndAWinUnloadsAtOnce) {
    StraightLevel();
    Run(1.0f);
    LogCapture log;
    level->GoToEnd(EndTypes::Lose);
    Run(0.3f);
    EXPECT_EQ(level->State(), States::End) << "half a second before the fail screen";
    Run(1.5f);
    EXPECT_EQ(level->State(), States::Unload);
    EXPECT_EQ(log.Count(LogLevel::Error, "no game to load the next level"), 1);
    // About 1 s was played before the loss. Had the 1.8 s run since then counted too, this would
    // be near 2.8.
    EXPECT_GT(level->PlaySeconds(), 0.9f);
    EXPECT_LT(level->PlaySeconds(), 1.2f);
}

TEST_F(LevelSceneDefaultTest, PlaySecondsStopAtTheEndOfPlay) {
    StraightLevel();
    Run(0.5f);
    level->GoToOutro();
    float atOutro = level->PlaySeconds();
    Run(1.0f);
    EXPECT_FLOAT_EQ(level->PlaySeconds(), atOutro);
}

} // namespace
