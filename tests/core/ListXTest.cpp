/*
 * Checks random picks, shuffles and conditional adds and removes on vectors. The fixture supplies
 * the engine whose random source the unseeded calls draw from, so those are tested by range and
 * content, while seeded calls are tested by repeating them. The shuffles and edits work on the
 * caller's vector in place.
 */
#include "core/ListX.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Random.h"
#include "support/EngineFixture.h"

using BrelkTools::Core::Extensions::ListX;

namespace CoreTest {
namespace {

using ListXTest = Testing::EngineTest;

TEST_F(ListXTest, RandomPicksOfAnEmptyListThrowTheSharedText) {
    std::vector<int> empty;
    // ADD_FAILURE records the failure and goes on, so one call that fails to throw does not hide
    // the results of the others.
    auto expectThrow = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Can't get a random item from an empty list !");
        }
    };
    expectThrow([&] { (void)ListX::RandomItem(empty); });
    expectThrow([&] { (void)ListX::RandomItem(empty, 3); });
    expectThrow([&] { (void)ListX::RandomIndex(empty); });
    expectThrow([&] { (void)ListX::ShuffleRandomItem(empty, 3); });
}

TEST_F(ListXTest, SeededPicksRepeatAndEngineDrawsStayInRange) {
    std::vector<int> list{10, 20, 30, 40, 50};
    for (int seed : {0, 1, 77, -5}) EXPECT_EQ(ListX::RandomItem(list, seed), ListX::RandomItem(list, seed));
    std::set<int> seen;
    // With five items, 500 even draws make missing one practically impossible.
    for (int i = 0; i < 500; ++i) seen.insert(ListX::RandomItem(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(ListX::FirstItem(list), 10);
    EXPECT_EQ(ListX::LastItem(list), 50);
}

TEST_F(ListXTest, ShuffleKeepsTheElementsAndRepeatsForASeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a, c = a;
    ListX::Shuffle(a, 42);
    ListX::Shuffle(b, 42);
    ListX::Shuffle(c);
    EXPECT_EQ(a, b);
    // Sorting comes after the a and b comparison, because it would erase the order being compared.
    std::sort(a.begin(), a.end());
    std::sort(c.begin(), c.end());
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c, a);
}

TEST_F(ListXTest, ShuffleRandomItemVisitsEveryItemOncePerRound) {
    std::vector<std::string> list{"a", "b", "c"};
    for (int round : {0, 1, 5, -1, -2}) {
        std::set<std::string> seen;
        // Round -1 gives indexes -3, -2 and -1, so negative indexes must also cover the three
        // items.
        for (int i = 0; i < 3; ++i) seen.insert(ListX::ShuffleRandomItem(list, round * 3 + i));
        EXPECT_EQ(seen.size(), 3u) << "round " << round;
    }
}

TEST_F(ListXTest, AddAndRemoveIfContains) {
    std::vector<int> list{1, 2, 2, 3};
    ListX::AddIfNotContains(list, 2);
    // The first 4 is appended, the second then finds it, and 1 is already there.
    ListX::AddIfNotContains(list, std::vector<int>{4, 4, 1});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 2, 3, 4}));
    ListX::RemoveIfContains(list, 2);
    ListX::RemoveIfContains(list, std::vector<int>{9, 1, 4});
    EXPECT_EQ(list, (std::vector<int>{2, 3})) << "only the first equal element goes";
}

} // namespace
} // namespace CoreTest
