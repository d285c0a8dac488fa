/*
 * Checks integer division, remapping, layer masks, timers and vector helpers against values worked
 * out by hand. Division runs as a table of rows, each also checked for its error log. The timer
 * test needs the engine fixture, since it steps the clock and then builds its start times
 * backwards from the current time. The other tests are plain calls without a fixture.
 */
#include "core/MathX.h"

#include <climits>

#include <gtest/gtest.h>

#include "core/VectorX.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using BrelkTools::Core::Extensions::LayerMaskX;
using BrelkTools::Core::Extensions::MathX;
using BrelkTools::Core::Extensions::RectX;
using BrelkTools::Core::Extensions::TimeX;
using BrelkTools::Core::Extensions::VectorX;
using NimbKit::MathfExtensions;
using NimbKit::Vector2Extensions;
using NimbKit::Vector3Extensions;
using Platform::Vec2;
using Platform::Vec3;

namespace CoreTest {
namespace {

struct DivisionRow {
    const char* name;
    int p, d, quotient, remainder;
};
class MathXDivisionTest : public ::testing::TestWithParam<DivisionRow> {};
TEST_P(MathXDivisionTest, TruncatesWithTheRemainderOfP) {
    Platform::LogCapture log;
    // Starts at a value no row expects, so the ByZero row shows that the remainder is written even
    // when no division takes place.
    int r = 99;
    EXPECT_EQ(MathX::EuclidianDivision(GetParam().p, GetParam().d, r), GetParam().quotient);
    EXPECT_EQ(r, GetParam().remainder);
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Error), GetParam().d == 0 ? 1 : 0);
}
// The remainder takes the sign of p: -17 is -3 * 5 - 2, and 17 is -3 * -5 + 2. INT_MIN / -1 would
// be 2^31, one more than an int holds, so that row expects INT_MIN back and no error.
INSTANTIATE_TEST_SUITE_P(Rows, MathXDivisionTest,
                         ::testing::Values(DivisionRow{"Positive", 17, 5, 3, 2},
                                           DivisionRow{"NegativeP", -17, 5, -3, -2},
                                           DivisionRow{"NegativeD", 17, -5, -3, 2},
                                           DivisionRow{"ByZero", 17, 0, 0, 0},
                                           DivisionRow{"Overflow", INT_MIN, -1, INT_MIN, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MathXTest, GcdInsideAndRemap) {
    EXPECT_EQ(MathX::PGCD(12, 18), 6);
    EXPECT_EQ(MathX::PGCD(18, 12), 6);
    EXPECT_EQ(MathX::PGCD(7, 0), 7);
    EXPECT_EQ(MathX::PGCD(-12, 18), 6);
    EXPECT_TRUE(MathX::Inside(1, 1, 2));
    EXPECT_FALSE(MathX::Inside(2.01f, 1, 2));
    EXPECT_FLOAT_EQ(MathX::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathX::Remap(20, 0, 10, 100, 200), 200) << "clamped";
    EXPECT_FLOAT_EQ(MathX::Remap(3, 3, 3, 100, 200), 100) << "an empty source interval never divides";
    EXPECT_TRUE(Utils::MathFast::Approximately(1.0f, 1.0f));
    // The second literal rounds to the next float above 1, so a difference of a single step
    // already counts as unequal.
    EXPECT_FALSE(Utils::MathFast::Approximately(1.0f, 1.0000001f));
}

TEST(MathXTest, LayerMaskBitsWrapModulo32) {
    // Sets bits 1, 3 and 31. Layer 33 wraps to 33 - 32 = 1.
    Platform::LayerMask mask(0b1010u | 0x80000000u);
    EXPECT_TRUE(LayerMaskX::Contains(mask, 1));
    EXPECT_FALSE(LayerMaskX::Contains(mask, 2));
    EXPECT_TRUE(LayerMaskX::Contains(mask, 33));
    EXPECT_TRUE(LayerMaskX::Contains(mask, -1)) << "-1 is bit 31";
}

using TimeXTest = Testing::EngineTest;
TEST_F(TimeXTest, TimersReadTheEngineClock) {
    Step(60, 0.05f);
    const double now = Platform::Time::Now();
    // The timer ends exactly now, so the boundary itself counts as up.
    EXPECT_TRUE(TimeX::IsTimeUp(now - 2, 2));
    EXPECT_FALSE(TimeX::IsTimeUp(now - 1, 2));
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(now - 1, 4), 0.25f);
    // 9 / 4 is 2.25, which is clamped to 1.
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(now - 9, 4), 1);
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(now, 0), 1) << "a zero duration is done, never NaN";
    for (int i = 0; i < 100; ++i) {
        // The first two numbers are the centre and the last two the full size, so x spans 10 - 2
        // to 10 + 2 and y spans 20 - 3 to 20 + 3.
        Vec2 p = RectX::GetRandomPosition({10, 20, 4, 6});
        EXPECT_TRUE(p.x >= 8 && p.x <= 12 && p.y >= 17 && p.y <= 23);
        float f = VectorX::RandomRange({3, 4});
        EXPECT_TRUE(f >= 3 && f <= 4);
    }
}

TEST(VectorXTest, ComponentHelpers) {
    // The letters name the axes that receive x and y in turn: ZX puts x = 1 in z and y = 2 in x.
    EXPECT_EQ(Vector2Extensions::Vector3ZX({1, 2}), Vec3(2, 0, 1));
    EXPECT_EQ(Vector2Extensions::Vector3YZ({1, 2}), Vec3(0, 1, 2));
    EXPECT_EQ(VectorX::ToVector3ZY({1, 2}), Vec3(0, 2, 1));
    EXPECT_EQ(Vector3Extensions::OnlyY({1, 2, 3}), Vec3(0, 2, 0));
    EXPECT_EQ(Vector3Extensions::ToVector2XZ({1, 2, 3}), Vec2(1, 3));
    EXPECT_EQ(VectorX::WithZ({1, 2, 3}, 9), Vec3(1, 2, 9));
    EXPECT_EQ(Vector2Extensions::WithY({1, 2}, 5), Vec2(1, 5));
    EXPECT_FLOAT_EQ(glm::length(Vector3Extensions::WithMagnitude({3, 4, 0}, 10)), 10);
    EXPECT_EQ(Vector3Extensions::WithMagnitude({0, 0, 0}, 10), Vec3(0)) << "no NaN from a zero vector";
    EXPECT_FLOAT_EQ(VectorX::Lerp({2, 4}, 0.25f), 2.5f);
    // The factor 3 is clamped to 1, giving the upper end.
    EXPECT_FLOAT_EQ(VectorX::Lerp({2, 4}, 3), 4);
    // The difference is (1, 2, 2), and 1 + 4 + 4 = 9.
    EXPECT_FLOAT_EQ(MathfExtensions::OpimizedSubstractSqrMagnitude({1, 2, 3}, {0, 0, 1}), 9);
}

TEST(VectorXTest, LineLineIntersection) {
    // A non-zero start makes it visible that a failed search resets the point to zero.
    Vec3 hit(7);
    // Each line is a point followed by a direction. The x axis meets the vertical line x = 2 at
    // (2, 0, 0).
    EXPECT_TRUE(Vector3Extensions::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {0, 1, 0}));
    EXPECT_NEAR(glm::distance(hit, Vec3(2, 0, 0)), 0, 1e-5);
    EXPECT_FALSE(Vector3Extensions::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}))
        << "parallel";
    EXPECT_EQ(hit, Vec3(0));
    // The second line runs along z at y = 1 and so passes the x axis at a distance of 1.
    EXPECT_FALSE(Vector3Extensions::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}))
        << "skew";
}

} // namespace
} // namespace CoreTest
