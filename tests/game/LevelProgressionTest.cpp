/*
 * Checks that a level number leads to the same level on every run. The tests climb in layers:
 * pinned first draws of the random generator, then the seeded shuffle compared with those draws,
 * then the progression compared with the shuffle. The progression picks a loop by its lowest
 * number, a step by the offset inside that loop, and a level inside the step by the number itself.
 * Levels are compared by pointer or by name, so the fixture makes just one object for each name.
 */
#include "game/LevelProgression.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/LevelDataDefault.h"
#include "game/SubtractiveRandom.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Levels::LevelDataDefault;
using NimbGame::Levels::LevelData;
using NimbGame::Levels::LevelProgression;
using NimbGame::Levels::Loop;
using NimbGame::Levels::SeededOrder;
using LevelStep = NimbGame::Levels::Step;
using NimbGame::Levels::SubtractiveRandom;

namespace {

struct FirstDraw {
    std::int32_t seed;
    std::int32_t value;
    friend std::ostream& operator<<(std::ostream& os, const FirstDraw& d) { return os << d.seed; }
};

class SubtractiveRandomTest : public ::testing::TestWithParam<FirstDraw> {};

// Pinned values: the order of every progression depends on them, on every build and device.
TEST_P(SubtractiveRandomTest, FirstDrawIsFixedBySeed) {
    EXPECT_EQ(SubtractiveRandom(GetParam().seed).Next(), GetParam().value);
}

// Seeds 1 and -1 pin the same draw, so the sign of the seed makes no difference there.
INSTANTIATE_TEST_SUITE_P(Seeds, SubtractiveRandomTest,
                         ::testing::Values(FirstDraw{0, 1559595546}, FirstDraw{1, 534011718},
                                           FirstDraw{-1, 534011718}, FirstDraw{42, 1434747710}),
                         [](const auto& row) {
                             // Test names may not hold a minus sign, so it is spelt out: -1
                             // becomes "SeedMinus1".
                             const std::int32_t seed = row.param.seed;
                             return std::string(seed < 0 ? "SeedMinus" : "Seed") +
                                    std::to_string(seed < 0 ? -seed : seed);
                         });

TEST(SubtractiveRandomTest, DrawsStayInRangeForExtremeSeeds) {
    // The smallest 32-bit number has no positive counterpart of the same type, so a generator that
    // takes the absolute value of its seed needs care with it.
    for (std::int32_t seed : {std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), 161803398, 161803399}) {
        SubtractiveRandom random(seed);
        for (int i = 0; i < 200; ++i) {
            std::int32_t v = random.Next();
            ASSERT_GE(v, 0) << seed;
            // The upper bound is exclusive: the largest 32-bit value itself must not be drawn.
            ASSERT_LT(v, std::numeric_limits<std::int32_t>::max()) << seed;
        }
    }
}

TEST(SeededOrderTest, KeepsTheFirstElementAndPermutesTheRest) {
    std::vector<int> list{10, 11, 12, 13, 14, 15};
    for (std::int32_t seed = -5; seed < 20; ++seed) {
        std::vector<int> order = SeededOrder(list, seed);
        ASSERT_EQ(order.size(), list.size());
        EXPECT_EQ(order.front(), 10);
        // The permutation check catches lost and doubled elements, and the repeated call below
        // shows that no state is carried from one shuffle to the next.
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), list.begin())) << seed;
        EXPECT_EQ(order, SeededOrder(list, seed));
    }
    // An empty list has no first element to keep and must give an empty order.
    EXPECT_TRUE(SeededOrder(std::vector<int>{}, 3).empty());
}

TEST(SeededOrderTest, TakesTheDrawModuloTheRemainingCount) {
    // One draw serves every pick; only the count it is divided by shrinks. Were the draw 5, {2, 3,
    // 4} would give index 2 and so 4, then {2, 3} index 1 and so 3, then 2, for a final order of
    // 1, 4, 3, 2.
    std::int32_t a = SubtractiveRandom(7).Next();
    std::vector<int> copy{1, 2, 3, 4};
    std::vector<int> expected{1};
    copy.erase(copy.begin());
    while (!copy.empty()) {
        auto at = static_cast<std::size_t>(a) % copy.size();
        expected.push_back(copy[at]);
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at));
    }
    EXPECT_EQ(SeededOrder(std::vector<int>{1, 2, 3, 4}, 7), expected);
}

class LevelProgressionTest : public Testing::EngineTest {
protected:
    // Returns the existing level when the name is known, so a level named in a step and again in
    // an expected list is the same pointer.
    LevelData* Level(const std::string& name) {
        for (auto& level : levels)
            if (level->Name() == name) return level.get();
        auto level = std::make_unique<LevelDataDefault>();
        level->SetName(name);
        level->SetSceneName(name);
        levels.push_back(std::move(level));
        return levels.back().get();
    }
    LevelStep StepOf(std::initializer_list<const char*> names) {
        LevelStep step;
        for (const char* name : names) step.levels.emplace_back(Level(name));
        return step;
    }
    std::string NameAt(int index) {
        LevelData* level = progression.GetLevel(index);
        return level ? level->Name() : "none";
    }

    // Owns the levels that the steps point at. Each sits behind its own pointer, so growing the
    // vector does not move it, and being declared before the progression it is destroyed after it.
    std::vector<std::unique_ptr<LevelDataDefault>> levels;
    LevelProgression progression;
};

TEST_F(LevelProgressionTest, EachLoopServesFromItsLevelMinAndTheLastOneForever) {
    progression.SetLoops({Loop{0, {StepOf({"A"}), StepOf({"B"})}}, Loop{10, {StepOf({"C"}), StepOf({"D"})}}});
    EXPECT_EQ(NameAt(0), "A");
    EXPECT_EQ(NameAt(1), "B");
    // The first loop goes round its two steps: 9 % 2 is 1, hence B. From 10 on the offset is
    // counted from 10, so even numbers give C.
    EXPECT_EQ(NameAt(9), "B");
    for (int index = 10; index < 1000; ++index) ASSERT_EQ(NameAt(index), index % 2 == 0 ? "C" : "D") << index;
    // The offset is 1999999991, which is odd, so a number near the 32-bit limit still lands on D.
    EXPECT_EQ(NameAt(2'000'000'001), "D");
}

TEST_F(LevelProgressionTest, AStepOfThreeChangesItsOrderEveryThreeNumbers) {
    progression.SetSeed(100);
    progression.SetLoops({Loop{0, {StepOf({"X", "Y", "Z"})}}});
    std::vector<LevelData*> list{Level("X"), Level("Y"), Level("Z")};
    for (int block = 0; block < 20; ++block) {
        // The seed grows by one with each block of three. Numbers 6 to 8 form block 2 and follow
        // the order for seed 102.
        std::vector<LevelData*> order = SeededOrder(list, 100 + block);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(progression.GetLevel(block * 3 + i), order[i]) << block * 3 + i;
        EXPECT_EQ(NameAt(block * 3), "X") << "the step's first level opens every block";
    }
}

TEST_F(LevelProgressionTest, TheLevelInsideAStepFollowsTheNumberNotTheLoopOffset) {
    progression.SetSeed(3);
    progression.SetLoops({Loop{0, {StepOf({"A"})}}, Loop{2, {StepOf({"P", "Q"})}}});
    std::vector<LevelData*> list{Level("P"), Level("Q")};
    // Number 2 is at offset 0 in its loop, but 2 / 2 gives block 1 and so seed 4. Counting from
    // the loop's start would give block 0 and seed 3. Number 5 is in block 2 at position 1.
    EXPECT_EQ(progression.GetLevel(2), SeededOrder(list, 3 + 1)[0]);
    EXPECT_EQ(progression.GetLevel(3), SeededOrder(list, 3 + 1)[1]);
    EXPECT_EQ(progression.GetLevel(5), SeededOrder(list, 3 + 2)[1]);
}

TEST_F(LevelProgressionTest, BelowTheFirstLoopGivesTheDefaultLevel) {
    progression.SetDefaultlevel(Level("Tutorial"));
    progression.SetLoops({Loop{5, {StepOf({"A"})}}});
    EXPECT_EQ(NameAt(0), "Tutorial");
    EXPECT_EQ(NameAt(4), "Tutorial");
    // Negative numbers also lie below the first loop, so they must get the default without ever
    // being used as an index.
    EXPECT_EQ(NameAt(-3), "Tutorial");
    EXPECT_EQ(NameAt(5), "A");
}

TEST_F(LevelProgressionTest, ANumberIsChosenOnceAndThenServedFromTheCache) {
    progression.SetLoops({Loop{0, {StepOf({"A", "B", "C", "D"})}}});
    LevelData* first = progression.GetLevel(6);
    EXPECT_EQ(progression.CachedLevel(), first);
    // Asking for 1 in between keeps the second request for 6 from being a plain repeat of the
    // first.
    EXPECT_EQ(progression.GetLevel(1), progression.GetLevel(1));
    EXPECT_EQ(progression.GetLevel(6), first);
    EXPECT_EQ(progression.CachedLevel(), first);
}

TEST_F(LevelProgressionTest, TheSameSeedGivesTheSameLevelsOnEveryRun) {
    auto run = [&] {
        // Each run builds its own progression, so nothing cached in the first can supply the
        // answers of the second.
        LevelProgression fresh;
        fresh.SetSeed(-77);
        fresh.SetLoops(
            {Loop{0, {StepOf({"A"})}}, Loop{1, {StepOf({"B", "C", "D", "E", "F"}), StepOf({"G", "H"})}}});
        std::vector<std::string> names;
        for (int i = 0; i < 60; ++i) names.push_back(fresh.GetLevel(i)->Name());
        return names;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(LevelProgressionTest, EmptyLoopsAndStepsLogAndFallBackToTheDefault) {
    progression.SetDefaultlevel(Level("Fallback"));
    // The loop at 3 has no steps and the loop at 6 has a step without levels, so neither has a
    // count that can be divided by. Number 4 meets the first and 7 the second, with one error
    // each.
    progression.SetLoops({Loop{0, {StepOf({"A"})}}, Loop{3, {}}, Loop{6, {LevelStep{}}}});
    LogCapture log;
    EXPECT_EQ(NameAt(1), "A");
    EXPECT_EQ(NameAt(4), "Fallback");
    EXPECT_EQ(NameAt(7), "Fallback");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(LevelProgressionTest, TheGameProgressionLoadsFromContent) {
    auto* loaded = GetEngine().Assets().Load<LevelProgression>("resources/LevelProgression.json");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Loops().size(), 3u);
    ASSERT_NE(loaded->GetLevel(0), nullptr);
    EXPECT_EQ(loaded->GetLevel(0)->Name(), "Level01");
    // The first twenty numbers play the twenty levels in order; the last loop repeats the hard ones.
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(loaded->GetLevel(i), nullptr) << i;
        // Numbers start at 0 and level names at 1, with two digits: 0 gives "Level01" and 19 gives
        // "Level20".
        EXPECT_EQ(loaded->GetLevel(i)->Name(), fmt::format("Level{:02}", i + 1));
    }
    EXPECT_EQ(loaded->Loops().back().LevelMin(), 20);
    // Sixty numbers go well past 20, so the repeating last loop is checked for existing scene
    // files too.
    for (int i = 0; i < 60; ++i) {
        auto* level = dynamic_cast<LevelDataDefault*>(loaded->GetLevel(i));
        ASSERT_NE(level, nullptr) << i;
        EXPECT_TRUE(GetEngine().Assets().Exists("levels/" + level->SceneName() + ".scene.json")) << i;
    }
}

} // namespace
