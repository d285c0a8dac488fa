/*
 * Checks a curve through control points that are child Transforms of the spline's object, in that
 * object's local space. Parameters run from 0 to 1 with an equal share for each segment, whatever
 * its length, so the tests convert between parameter and distance along the curve. Nearest-point
 * answers are held against known geometry or a dense walk of the curve, and lengths kept up while
 * points move and grow against a spline built in one go. Several comparisons are exact on purpose:
 * a cached or incremental result must equal a fresh one bit for bit.
 */
#include "platform/spline/Spline.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

constexpr float pi = std::numbers::pi_v<float>;

class SplineTest : public EngineTest {
protected:
    // Each call makes a new object with its own spline, so one test can hold several side by side.
    // The reference belongs to the engine's object, not to the caller.
    Spline& MakeSpline(std::vector<Vec3> localPoints) {
        Spline& s = Make("Spline").AddComponent<Spline>();
        s.AppendPoints(localPoints);
        return s;
    }
};

TEST_F(SplineTest, StraightLine) {
    Spline& s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(s.Length(), 4, 1e-4);
    EXPECT_NEAR(glm::length(s.Position(0.5f) - Vec3(2, 0, 0)), 0, 1e-5);
    // The query lies 3 to the side and projects to x = 2.5. With four segments of length 1 that is
    // parameter 2.5 / 4 = 0.625.
    float t = s.NearestParameter({2.5f, 3, 0});
    EXPECT_NEAR(t, 0.625f, 1e-4);
    EXPECT_NEAR(s.ParameterToDistance(t), 2.5f, 1e-3);
    EXPECT_NEAR(s.ParameterToDistance(0.25f), 1, 1e-4);
    EXPECT_NEAR(s.DistanceToParameter(3), 0.75f, 1e-4);
    // Distances and parameters outside the curve clamp to its ends: -1 gives 0, 100 gives 1, and
    // parameter 2 below measures the full length of 4.
    EXPECT_EQ(s.DistanceToParameter(-1), 0);
    EXPECT_EQ(s.DistanceToParameter(100), 1);
    EXPECT_NEAR(s.ParameterToDistance(2), 4, 1e-4);
    EXPECT_NEAR(glm::length(s.Tangent(0.3f) - Vec3(1, 0, 0)), 0, 1e-5);
    // Points beyond an end must give exactly 0 or 1, hence no tolerance.
    EXPECT_EQ(s.NearestParameter({-5, 0, 0}), 0);
    EXPECT_EQ(s.NearestParameter({9, 1, 0}), 1);
}

TEST_F(SplineTest, CircleOfControlPoints) {
    const float r = 5;
    const int n = 32;
    std::vector<Vec3> ring;
    // Runs to i == n, so the 33rd point falls on the first and the ring closes; without it the
    // last of the 32 arcs would be missing from the length.
    for (int i = 0; i <= n; ++i) {
        float a = 2 * pi * static_cast<float>(i) / n;
        ring.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    Spline& s = MakeSpline(ring);
    EXPECT_NEAR(s.Length(), 2 * pi * r, 2 * pi * r * 0.002f);
    for (float degrees : {40.0f, 95.0f, 200.0f, 333.0f}) {
        float a = degrees * pi / 180;
        // Twice the radius out and 1 above the ring's plane, so the nearest place is the ring
        // point at the same angle.
        Vec3 far{2 * r * std::sin(a), 1, 2 * r * std::cos(a)};
        Vec3 p = s.Position(s.NearestParameter(far));
        // Angles run from +z towards +x, hence atan2(x, z). It answers within -180 to 180, so
        // larger angles are shifted: 200 degrees comes back as -160, plus 360.
        EXPECT_NEAR(std::atan2(p.x, p.z) * 180 / pi + (degrees > 180 ? 360 : 0), degrees, 0.2f);
        EXPECT_NEAR(glm::length(p), r, 0.01f);
        // The ring starts at angle 0, so the distance along it is the arc a * r; 95 degrees is
        // about 1.658 rad, or 8.29 along the curve.
        EXPECT_NEAR(s.ParameterToDistance(s.NearestParameter(far)), a * r, 0.02f);
    }
}

// The nearest place on a winding track is the same whatever was asked before: each answer is
// worked out again from the one before it, so ask along the track, backwards and at random.
TEST_F(SplineTest, TheNearestPlaceDoesNotDependOnTheQuestionsBefore) {
    std::vector<Vec3> winding;
    for (int i = 0; i < 60; ++i)
        winding.push_back({6 * std::sin(i * 0.35f), 0, 2.0f * static_cast<float>(i)});
    Spline& s = MakeSpline(winding);
    std::vector<Vec3> points;
    for (int i = 0; i < 200; ++i)
        points.push_back({7 * std::cos(i * 0.7f), 0.5f * std::sin(i * 1.3f), 0.6f * static_cast<float>(i)});
    std::vector<float> along;
    for (const Vec3& p : points) along.push_back(s.NearestParameter(p));
    // Equality is exact here: an answer that is merely close would still show that the previous
    // question had left its mark.
    for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i)
        EXPECT_EQ(s.NearestParameter(points[static_cast<std::size_t>(i)]), along[static_cast<std::size_t>(i)])
            << i;
    for (int k = 0; k < 200; ++k) {
        // 73 and 200 share no factor, so k * 73 % 200 visits each of the 200 points once, in far
        // jumps that make the previous answer a poor starting guess.
        const std::size_t i = static_cast<std::size_t>((k * 73) % 200);
        EXPECT_EQ(s.NearestParameter(points[i]), along[i]) << i;
    }
    // A second spline asked only this point answers the same.
    Spline& fresh = MakeSpline(winding);
    EXPECT_EQ(fresh.NearestParameter(points[150]), along[150]);
}

TEST_F(SplineTest, DegenerateCurvesGiveZeroTangentsNeverNaN) {
    // Without points, position, length and parameter all fall back to zero.
    Spline& empty = MakeSpline({});
    EXPECT_EQ(empty.Position(0.5f), Vec3(0));
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.NearestParameter({1, 2, 3}), 0);
    Spline& one = MakeSpline({{1, 2, 3}});
    EXPECT_EQ(one.Position(0.7f), Vec3(1, 2, 3));
    EXPECT_EQ(one.Tangent(0.7f), Vec3(0));
    // Two coinciding points make a segment of zero length, where normalising the tangent or
    // dividing by the length would give NaN. A NaN parameter must still yield a point on the
    // curve.
    Spline& same = MakeSpline({{1, 0, 0}, {1, 0, 0}});
    Vec3 p, d;
    same.Evaluate(std::nanf(""), p, d);
    EXPECT_EQ(p, Vec3(1, 0, 0));
    EXPECT_EQ(d, Vec3(0));
    EXPECT_EQ(same.Length(), 0);
    EXPECT_EQ(same.DistanceToParameter(0), 0);
    // With a length of 0, distance 1 lies past the end and clamps to parameter 1, while distance 0
    // stays at the start.
    EXPECT_EQ(same.DistanceToParameter(1), 1);
    // Only the first segment is degenerate. Parameter 0.75 falls halfway into the second, whose
    // shape is still influenced by the doubled point before it.
    Spline& start = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 2}});
    same.Evaluate(0.75f, p, d);
    start.Evaluate(0.75f, p, d);
    EXPECT_TRUE(std::isfinite(p.z) && std::isfinite(d.z));
    EXPECT_NEAR(start.Length(), 2, 1e-3);
}

TEST_F(SplineTest, MovingAPointTransformMovesTheCurveInLocalSpace) {
    Spline& s = MakeSpline({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    s.GetTransform().SetPosition({100, 0, 0});
    s.GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(s.Length(), 2, 1e-4) << "moving the spline object leaves its local curve alone";
    Transform* last = s.Point(2);
    ASSERT_NE(last, nullptr);
    // The point is moved through its Transform alone, with no call to the spline, which has to
    // notice by itself that its measured length is stale.
    last->SetLocalPosition({0, 0, 5});
    EXPECT_NEAR(s.Length(), 5, 1e-3);
    EXPECT_EQ(s.Position(1), Vec3(0, 0, 5));
    GameObject& extra = Make("Extra");
    extra.GetTransform().SetParent(&s.GetTransform(), false);
    extra.GetTransform().SetLocalPosition({0, 0, 6});
    EXPECT_EQ(s.PointCount(), 4) << "a child added by hand becomes a point";
    EXPECT_NEAR(s.Length(), 6, 1e-3);
    std::vector<Transform*> created;
    std::vector<Vec3> more{{0, 0, 7}, {0, 0, 8}};
    s.AppendPoints(more, &created);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1]->LocalPosition(), Vec3(0, 0, 8));
    // Three initial points, the child added by hand and two appended make six, so the last one
    // created has index 5: points follow the order of the children.
    EXPECT_EQ(s.Point(5), created[1]);
}

TEST_F(SplineTest, TrailGrowsToTenThousandPoints) {
    Spline& trail = Make("PlayerControllerSpline").AddComponent<Spline>();
    auto path = [](float s) { return Vec3(5 * std::sin(s / 20), 0, s); };
    const float every = 0.5f;
    // Two points start in the same place: last is the newest fixed point, and head follows the
    // moving position until it is far enough away to be fixed itself.
    Transform* last = &trail.AppendPoint(path(0));
    Transform* head = &trail.AppendPoint(path(0));
    float s = 0;
    while (trail.PointCount() < 10000) {
        s += 0.2f;
        Vec3 at = path(s);
        Vec3 u = at - last->LocalPosition();
        if (glm::length(u) >= every) {
            // A step usually overshoots the spacing, so head is pulled back to exactly 0.5 from
            // last before it is fixed; a new head then takes the real position.
            head->SetLocalPosition(last->LocalPosition() + glm::normalize(u) * every);
            last = head;
            head = &trail.AppendPoint(at);
        } else {
            head->SetLocalPosition(at);
        }
        // What the crowd asks of the trail every step.
        float length = trail.Length();
        // Asking on each step makes the spline update its measurements after each small change
        // instead of once at the end. In the first metres length - 3 is negative and clamps to the
        // start.
        trail.Position(trail.DistanceToParameter(length - 3));
    }
    // The sum of straight chords is a reference that does not use the spline's own measuring. The
    // path bends so gently that curve and chords agree to one part in ten thousand.
    float polyline = 0;
    std::vector<Vec3> copy;
    for (int i = 0; i < trail.PointCount(); ++i) {
        copy.push_back(trail.Point(i)->LocalPosition());
        if (i > 0) polyline += glm::length(copy[i] - copy[i - 1]);
    }
    Spline& fresh = Make("Fresh").AddComponent<Spline>();
    fresh.AppendPoints(copy);
    EXPECT_FLOAT_EQ(trail.Length(), fresh.Length()) << "incremental upkeep matches a full measure";
    EXPECT_NEAR(trail.Length(), polyline, polyline * 1e-4);
    for (float d : {0.0f, 1234.5f, 4000.0f, trail.Length()}) {
        float t = trail.DistanceToParameter(d);
        EXPECT_NEAR(trail.ParameterToDistance(t), d, 0.01f);
        // Exact again: the trail's table, built up over thousands of edits, must lead to the same
        // place as one measured in a single go.
        EXPECT_EQ(trail.Position(t), fresh.Position(fresh.DistanceToParameter(d)));
    }
}

// The nearest point is the global one, also where the curve folds back on itself: random curves
// of 8 points in a 20 m square, against a dense walk of the curve.
TEST_F(SplineTest, NearestParameterFindsTheGlobalNearestPoint) {
    // A fixed seed, so that a failing curve and query number can be reproduced.
    std::mt19937 rng(2000);
    std::uniform_real_distribution<float> square(0, 20);
    int queries = 0;
    for (int curve = 0; curve < 25; ++curve) {
        std::vector<Vec3> points;
        for (int i = 0; i < 8; ++i) points.push_back({square(rng), 0, square(rng)});
        Spline& s = MakeSpline(points);
        // Eight points make seven segments, walked with 600 samples each.
        constexpr int walk = 7 * 600;
        std::vector<Vec3> dense;
        for (int k = 0; k <= walk; ++k) dense.push_back(s.Position(static_cast<float>(k) / walk));
        for (int i = 0; i < 80; ++i, ++queries) {
            const Vec3 q(square(rng), 0, square(rng));
            float brute = std::numeric_limits<float>::infinity();
            for (const Vec3& p : dense) brute = std::min(brute, glm::length(p - q));
            const float t = s.NearestParameter(q);
            // The samples lie on the curve, so brute can only overestimate the true distance. The
            // answer may therefore be better than brute, but not worse beyond rounding.
            ASSERT_LE(glm::length(s.Position(t) - q), brute + 1e-4f) << "curve " << curve << " query " << i;
        }
        s.GetGameObject().SetActive(false);
    }
    // 25 curves times 80 queries; guards against the loops being cut short unnoticed.
    EXPECT_EQ(queries, 2000);
}

// A hairpin: from between its two legs the nearer leg wins, never the bend or the other leg.
TEST_F(SplineTest, NearestParameterOnAHairpinTakesTheNearerLeg) {
    // The legs run along x = 0 and x = 1, and the tip is the third of five points, which is
    // parameter 2 / 4 = 0.5. A parameter below 0.5 thus means the first leg.
    Spline& s = MakeSpline({{0, 0, 0}, {0, 0, 10}, {0.5f, 0, 12}, {1, 0, 10}, {1, 0, 0}});
    constexpr int walk = 4 * 4000;
    // 0.45 and 0.55 lie close to the middle, where the two legs differ by only about 0.1 in
    // distance and a search that settles on a local minimum would pick the wrong one.
    for (float x : {0.2f, 0.45f, 0.55f, 0.8f}) {
        for (float z : {2.0f, 5.0f, 8.0f}) {
            const Vec3 q(x, 0, z);
            float brute = std::numeric_limits<float>::infinity();
            for (int k = 0; k <= walk; ++k)
                brute = std::min(brute, glm::length(s.Position(static_cast<float>(k) / walk) - q));
            const float t = s.NearestParameter(q);
            EXPECT_EQ(t < 0.5f, x < 0.5f) << x << " " << z;
            EXPECT_LE(glm::length(s.Position(t) - q), brute + 1e-4f) << x << " " << z;
        }
    }
}
} // namespace
