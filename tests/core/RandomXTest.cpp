/*
 * Exercises the random helpers by drawing many times and asserting bounds, counts and set
 * contents, not exact sequences. Ordinary cases stand beside edge inputs: weights that are all
 * zero, an empty list, a pool smaller than the request and a negative count. The quaternion
 * comparison draws nothing, so it runs as a plain test without the engine fixture.
 */
#include "core/RandomX.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/MathX.h"
#include "support/EngineFixture.h"

using BrelkTools::Core::Extensions::QuaternionX;
using BrelkTools::Core::Extensions::RandomX;

namespace CoreTest {
namespace {

using RandomXTest = Testing::EngineTest;

TEST_F(RandomXTest, WeightedPickNeverGivesAZeroWeight) {
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 3000; ++i)
        ++counts[static_cast<std::size_t>(RandomX::PickRandomFromWeightedProbabilityArray({1, 0, 1}))];
    EXPECT_EQ(counts[1], 0);
    // Equal weights give each end about 1500 of the 3000 draws. With a standard deviation near 27,
    // the limit of 1200 is about eleven deviations away, so chance does not fail the test.
    EXPECT_GT(counts[0], 1200);
    EXPECT_GT(counts[2], 1200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomX::PickRandomFromWeightedProbabilityArray({0, 0, 2}), 2);
    EXPECT_EQ(RandomX::PickRandomFromWeightedProbabilityArray({0, 0}), 1) << "no positive weight: the last";
    EXPECT_THROW(RandomX::PickRandomFromWeightedProbabilityArray({}), std::out_of_range);
}

TEST_F(RandomXTest, RandomNumbers) {
    for (int v : RandomX::GetRandomNumbers(3, 6, 50, false)) {
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
    }
    // The upper bound is exclusive, so 3 to 8 holds five distinct values. A request for seven
    // still returns seven entries, padded with 0.
    std::vector<int> unique = RandomX::GetRandomNumbers(3, 8, 7, true);
    ASSERT_EQ(unique.size(), 7u);
    EXPECT_EQ(unique[5], 0) << "the pool of five ran out";
    EXPECT_EQ(unique[6], 0);
    // Only the five drawn entries are sorted; sorting all seven would bring the padding zeros to
    // the front.
    std::sort(unique.begin(), unique.begin() + 5);
    EXPECT_EQ(std::vector<int>(unique.begin(), unique.begin() + 5), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(RandomX::GetRandomNumbers(0, 10, -1, true).empty());
    // The width of this range does not fit in an int.
    std::vector<int> wide = RandomX::GetRandomNumbers(INT_MIN, INT_MAX, 100, true);
    EXPECT_EQ(std::set<int>(wide.begin(), wide.end()).size(), 100u);
}

TEST_F(RandomXTest, VectorsRaysAndRotationsStayInTheirBounds) {
    for (int i = 0; i < 200; ++i) {
        Platform::Vec3 v = RandomX::RandomVector3(0, 1, 10, 11, -3, -2);
        EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 10 && v.y <= 11 && v.z >= -3 && v.z <= -2);
        Platform::Vec2 w = RandomX::RandomVector2(5, 6);
        EXPECT_TRUE(w.x >= 5 && w.x <= 6 && w.y >= 5 && w.y <= 6);
        auto ray = RandomX::RandomRay({1, 2, 3}, {0, 0, 2}, {-10, 10}, {-20, 20}, 4);
        EXPECT_EQ(ray.origin, Platform::Vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(ray.direction), 4, 1e-4);
        const float angle = Platform::Math::Angle(ray.direction, {0, 0, 1});
        // Limits of 10 and 20 degrees on two axes combine to sqrt(500), about 22.4 degrees; the
        // extra half degree absorbs rounding.
        EXPECT_LE(angle, std::sqrt(10.0f * 10 + 20 * 20) + 0.5f);
        Platform::Quat q = RandomX::RandomQuaternion();
        EXPECT_NEAR(glm::length(q), 1, 1e-4);
    }
    auto straight = RandomX::RandomRay({}, {0, 1, 0}, {0, 0}, {0, 0}, 2);
    EXPECT_NEAR(glm::distance(straight.direction, Platform::Vec3(0, 2, 0)), 0, 1e-5);
}

TEST(QuaternionXTest, EqualWithinTheAngleTolerance) {
    const Platform::Quat a = Platform::Math::Euler({0, 30, 0});
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, a, 0));
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, -a, 0.1f)) << "q and -q are one rotation";
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, Platform::Math::Euler({0, 34, 0}), 5));
    EXPECT_FALSE(QuaternionX::IsEqualTo(a, Platform::Math::Euler({0, 36, 0}), 5));
}

} // namespace
} // namespace CoreTest
