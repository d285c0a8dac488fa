/*
 * Pins down the value semantics of the float and integer ranges: inclusive draws, clamping,
 * rounding, text and JSON form. Draw tests use the engine fixture because they depend on the
 * engine's random state, while the arithmetic tests need no engine. Inverted and zero-width ranges
 * are accepted as input, and the tests fix the result each operation gives for them.
 */
#include "core/Range.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using NimbKit::Range;
using NimbKit::RangeInt;

namespace CoreTest {
namespace {

using RangeTest = Testing::EngineTest;

TEST_F(RangeTest, IntegerDrawIncludesBothEndsAndNothingElse) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(RangeInt(2, 4).Random());
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(RangeInt(7, 7).Random(), 7);
    EXPECT_EQ(RangeInt(5, 3).Random(), 5) << "an inverted range gives its min";
    // Both ends are possible results even at the top of int, where computing max + 1 for an
    // exclusive bound would overflow.
    int top = RangeInt(INT_MAX - 1, INT_MAX).Random();
    EXPECT_TRUE(top == INT_MAX - 1 || top == INT_MAX);
}

TEST_F(RangeTest, FloatDrawIsTheEnginesInclusiveDraw) {
    // The engine's float draw reaches both ends (1 in 2^24 each); the range must not narrow it.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // The same seed is set before each of the two draws, so both start from one random state
        // and can be compared exactly.
        Platform::Random::InitState(seed);
        float drawn = Range(1, 3).Random();
        Platform::Random::InitState(seed);
        EXPECT_EQ(drawn, Platform::Random::Range(1.0f, 3.0f));
        EXPECT_GE(drawn, 1.0f);
        EXPECT_LE(drawn, 3.0f);
    }
}

struct PercentRow {
    Range range;
    float value;
    float expected;
};
class RangePercentTest : public ::testing::TestWithParam<PercentRow> {};
TEST_P(RangePercentTest, PercentIsClampedAndNeverNaN) {
    EXPECT_FLOAT_EQ(GetParam().range.Percent(GetParam().value), GetParam().expected);
}
// The inverted row computes (2.5 - 10) / (0 - 10) = 0.75. A zero-width range would divide by zero,
// so it gives 1 for a value above it and 0 for one at or below it.
INSTANTIATE_TEST_SUITE_P(Rows, RangePercentTest,
                         ::testing::Values(PercentRow{{0, 10}, 2.5f, 0.25f}, PercentRow{{0, 10}, -1, 0},
                                           PercentRow{{0, 10}, 11, 1}, PercentRow{{10, 0}, 2.5f, 0.75f},
                                           PercentRow{{5, 5}, 7, 1}, PercentRow{{5, 5}, 3, 0},
                                           PercentRow{{5, 5}, 5, 0}));

TEST(RangeValueTest, FloatOperations) {
    Range r(2, 6);
    EXPECT_FLOAT_EQ(r.Lerp(0.5f), 4);
    EXPECT_FLOAT_EQ(r.Lerp(2), 6) << "t is clamped";
    EXPECT_FLOAT_EQ(r.Lerp(-1), 2);
    EXPECT_FLOAT_EQ(r.Magnitude(), 4);
    EXPECT_FLOAT_EQ(r.Center(), 4);
    EXPECT_TRUE(Range(0, 1).Contain(1));
    EXPECT_TRUE(Range(0, 1).Contain(0));
    EXPECT_FALSE(Range(0, 1).Contain(1.0001f));
    EXPECT_FLOAT_EQ(r.Clamp(9), 6);
    EXPECT_FLOAT_EQ(r.Clamp(1), 2);
    // The value 4 is below the min of 6, so 6 is returned although 4 is also above the max of 2.
    EXPECT_FLOAT_EQ(Range(6, 2).Clamp(4), 6) << "min is checked first";
    EXPECT_EQ(Range(1.5f, 3).ToString(), "min: 1.5 - max: 3");
    EXPECT_EQ(Range(Platform::Vec2(1, 2)), Range(1, 2));
    EXPECT_EQ(r.ToVector2(), Platform::Vec2(2, 6));
}

TEST(RangeValueTest, IntegerOperations) {
    // 2.5 goes to 2 and 3.5 goes to 4; rounding halves away from zero would give 3 for the first.
    EXPECT_EQ(RangeInt(Platform::Vec2(2.5f, 3.5f)), RangeInt(2, 4)) << "halves round to even";
    EXPECT_EQ(RangeInt(Platform::Vec2(-2.5f, 2.6f)), RangeInt(-2, 3));
    // The sum -3 halves to -1.5 and becomes -1, where rounding down would give -2.
    EXPECT_EQ(RangeInt(-3, 0).Center(), -1) << "truncates toward zero";
    EXPECT_EQ(RangeInt(1, 4).Center(), 2);
    EXPECT_EQ(RangeInt(1, 4).Magnitude(), 3);
    EXPECT_TRUE(RangeInt(1, 4).Contain(4));
    EXPECT_FALSE(RangeInt(1, 4).Contain(5));
    EXPECT_EQ(RangeInt(1, 4).Clamp(9), 4);
    EXPECT_EQ(RangeInt(1, 4).ToString(), "min: 1 - max: 4");
    EXPECT_EQ(RangeInt(1, 4).ToVector2(), Platform::Vec2(1, 4));
}

TEST(RangeValueTest, FieldsSerializeByName) {
    // A whole float keeps its decimal point in JSON, so min is written as 1.0, while the integer
    // range writes bare digits.
    EXPECT_EQ(Platform::ToJsonString(Range(1, 2.5f)), R"({"min":1.0,"max":2.5})");
    EXPECT_EQ(Platform::ToJsonString(RangeInt(-1, 3)), R"({"min":-1,"max":3})");
}

} // namespace
} // namespace CoreTest
