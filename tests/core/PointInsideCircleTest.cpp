/*
 * Checks the spreading of points over a flat disc, given a centre, a rotation, a radius per point
 * and a count. The first point lies at the centre and the last on the rim.
 */
#include "core/PointInsideCircle.h"

#include <cmath>

#include <gtest/gtest.h>

using NimbKit::Helpers::PointInsideCircle;
using Platform::Quat;
using Platform::Vec3;

namespace CoreTest {
namespace {

TEST(PointInsideCircleTest, OnePointIsTheCentre) {
    auto points = PointInsideCircle::Generate(Vec3(3, 1, 2), Quat(1, 0, 0, 0), 1, 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], Vec3(3, 1, 2));
}

TEST(PointInsideCircleTest, TenPointsOfRadiusOneFillADiscOfRadiusRootTen) {
    auto points = PointInsideCircle::Generate(Vec3(0), Quat(1, 0, 0, 0), 1, 10);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points[0], Vec3(0));
    float farthest = 0;
    for (const Vec3& p : points) {
        EXPECT_FLOAT_EQ(p.y, 0);
        farthest = std::max(farthest, glm::length(p));
    }
    // Ten discs of radius 1 have the area 10 * pi, the same as one disc of radius sqrt(10).
    EXPECT_NEAR(farthest, std::sqrt(10.0f), 1e-4f);
    EXPECT_NEAR(glm::length(points[9]), std::sqrt(10.0f), 1e-4f);
}

TEST(PointInsideCircleTest, TheDiscTurnsWithTheRotation) {
    // Unrotated, the disc lies flat at y = 0. A quarter turn about x stands it in the plane z = 0.
    Quat upright = Platform::Math::AngleAxis(90, Vec3(1, 0, 0));
    auto points = PointInsideCircle::Generate(Vec3(0), upright, 1, 5);
    for (const Vec3& p : points) EXPECT_NEAR(p.z, 0, 1e-5f);
}

TEST(PointInsideCircleTest, NoPointsForZeroOrLess) {
    EXPECT_TRUE(PointInsideCircle::Generate(Vec3(0), Quat(1, 0, 0, 0), 1, 0).empty());
    EXPECT_TRUE(PointInsideCircle::Generate(Vec3(0), Quat(1, 0, 0, 0), 1, -3).empty());
}

} // namespace
} // namespace CoreTest
