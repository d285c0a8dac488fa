/*
 * Exercises the shape-level collision maths directly, with no engine or physics world:
 * AnalyticPenetration for overlaps and SweepShape for a moving capsule. Two small builders make
 * the shapes, and the expected answers come from how the shapes were placed. The first suite puts
 * one shape at a known signed gap from a turned face and reads back contact, depth and direction.
 * The sweep test uses AnalyticPenetration as the judge of SweepShape, so an error in the
 * penetration code can show up there as well.
 */
#include "platform/physics/ColliderShape.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

ColliderShape BoxShape(const Vec3& position, const Vec3& half, const Quat& rotation = Quat(1, 0, 0, 0)) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = position;
    s.rotation = rotation;
    s.halfExtents = half;
    return s;
}
// The halfSegment runs from the centre to the centre of an end sphere, so a capsule's tip lies
// halfSegment + radius away: 1 + 0.5 = 1.5 in the near-contact cases. A sphere passes 0.
ColliderShape RoundShape(ColliderShape::Kind kind, const Vec3& position, float radius, float halfSegment,
                         const Quat& rotation = Quat(1, 0, 0, 0)) {
    ColliderShape s;
    s.kind = kind;
    s.position = position;
    s.rotation = rotation;
    s.radius = radius;
    s.halfSegment = halfSegment;
    return s;
}

// Shape `a` placed `gap` outside the +X face of a turned box `b` (negative gaps overlap): it is
// penetrating exactly when the gap is negative, by the gap, pushed out along the face's normal.
enum class Near { CapsuleEndOn, CapsuleSideOn, BoxFaceOn, BoxCornerOn, Sphere, BoxAgainstCapsule };
struct NearContactCase {
    Near kind;
    float gap;
};
const char* NearName(Near k) {
    switch (k) {
    case Near::CapsuleEndOn:
        return "CapsuleEndOn";
    case Near::CapsuleSideOn:
        return "CapsuleSideOn";
    case Near::BoxFaceOn:
        return "BoxFaceOn";
    case Near::BoxCornerOn:
        return "BoxCornerOn";
    case Near::Sphere:
        return "Sphere";
    case Near::BoxAgainstCapsule:
        return "BoxAgainstCapsule";
    }
    return "?";
}

class NearContactTest : public ::testing::TestWithParam<NearContactCase> {};

TEST_P(NearContactTest, SeparatedShapesNeverPenetrate) {
    const NearContactCase& c = GetParam();
    // A turn about three axes at once keeps the wall's face off the world axes, so code that
    // handles aligned boxes alone can't pass.
    const Quat turn = Math::Euler({15, 40, -25});
    const Vec3 normal = turn * Vec3(1, 0, 0);
    const ColliderShape wall = BoxShape({1, 2, 3}, {1, 2, 2}, turn);
    const Vec3 face = wall.position + normal * 1.0f;
    const float r = 0.5f;
    ColliderShape a, b = wall;
    Vec3 expected = normal;
    switch (c.kind) {
    case Near::CapsuleEndOn: // segment along the normal: an end sphere meets the face
        // The quarter turn about Z lays the capsule's local Y segment along the normal. With a gap
        // of -0.05 the centre stands 0.5 + 1 - 0.05 = 1.45 from the face, so the tip is 0.05
        // inside.
        a = RoundShape(ColliderShape::Kind::Capsule, face + normal * (c.gap + r + 1.0f), r, 1.0f,
                       turn * Math::Euler({0, 0, 90}));
        break;
    case Near::CapsuleSideOn: // segment along the face
        a = RoundShape(ColliderShape::Kind::Capsule, face + normal * (c.gap + r), r, 1.0f, turn);
        break;
    case Near::BoxFaceOn:
        a = BoxShape(face + normal * (c.gap + 0.5f), Vec3(0.5f), turn);
        break;
    case Near::BoxCornerOn: // turned 45 degrees about the face's up: an edge meets the face
        // Half the diagonal of a unit square is 0.5 * sqrt(2), about 0.707: the distance from the
        // cube's centre to the edge that leads.
        a = BoxShape(face + normal * (c.gap + 0.5f * std::sqrt(2.0f)), Vec3(0.5f),
                     turn * Math::Euler({0, 45, 0}));
        break;
    case Near::Sphere:
        a = RoundShape(ColliderShape::Kind::Sphere, face + normal * (c.gap + r), r, 0);
        break;
    case Near::BoxAgainstCapsule: // the pair the other way round: the box is pushed into it
        a = wall;
        b = RoundShape(ColliderShape::Kind::Capsule, face + normal * (c.gap + r), r, 1.0f, turn);
        // The direction says where the first shape must move to leave the second. The wall is now
        // the first, so it has to go back against its own normal.
        expected = -normal;
        break;
    }
    Vec3 direction(0);
    float distance = 0;
    bool handled = false;
    const bool penetrating = AnalyticPenetration(a, b, direction, distance, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(penetrating, c.gap < 0);
    if (!penetrating) return;
    EXPECT_NEAR(distance, -c.gap, 3e-6f);
    EXPECT_GT(glm::dot(direction, expected), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Gaps, NearContactTest, ::testing::ValuesIn([] {
                             std::vector<NearContactCase> cases;
                             for (Near k : {Near::CapsuleEndOn, Near::CapsuleSideOn, Near::BoxFaceOn,
                                            Near::BoxCornerOn, Near::Sphere, Near::BoxAgainstCapsule})
                                 for (float gap : {-0.05f, -8e-5f, -2e-5f, 2e-5f, 8e-5f, 1e-4f, 1e-3f})
                                     cases.push_back({k, gap});
                             return cases;
                         }()),
                         [](const auto& p) {
                             const float g = p.param.gap;
                             // The side is spelled out because 2e-5 and 8e-5 occur with both signs
                             // and test names must be unique: -8e-5 becomes _In8e5 and 1e-3
                             // becomes _Out100e5.
                             return std::string(NearName(p.param.kind)) + (g < 0 ? "_In" : "_Out") +
                                    std::to_string(static_cast<int>(std::lround(std::abs(g) * 1e5f))) + "e5";
                         });

// Deep overlaps: a capsule crossing a box leaves by the least push (the nearest face here).
TEST(ColliderShapeTest, CapsuleThroughABoxLeavesByTheNearestFace) {
    const ColliderShape box = BoxShape({0, 0, 0}, {2, 1, 3});
    const ColliderShape capsule =
        RoundShape(ColliderShape::Kind::Capsule, {0.5f, 0.7f, 0}, 0.25f, 4, Math::Euler({0, 0, 90}));
    Vec3 direction;
    float distance;
    bool handled;
    ASSERT_TRUE(AnalyticPenetration(capsule, box, direction, distance, handled));
    EXPECT_NEAR(glm::length(direction - Vec3(0, 1, 0)), 0, 1e-5f);
    // The segment runs at y = 0.7, 0.3 under the top face at y = 1, and the radius adds 0.25.
    // Leaving by the bottom would take 1.7 + 0.25 = 1.95.
    EXPECT_NEAR(distance, 0.3f + 0.25f, 1e-5f);
}

// The capsule sweep is exact against every shape: at the reported distance the capsule touches the
// shape (clear just before, overlapping just after), and a miss never overlaps along the way.
TEST(ColliderShapeTest, CapsuleSweepMeetsEachShapeAtFirstContact) {
    const ColliderShape shapes[] = {
        BoxShape({0, 0, 0}, {1, 0.5f, 1.5f}, Math::Euler({20, 35, 10})),
        BoxShape({0, 0, 0}, {1.5f, 0.004f, 1.5f}, Math::Euler({-10, 5, 30})),
        RoundShape(ColliderShape::Kind::Sphere, {0, 0, 0}, 0.7f, 0),
        RoundShape(ColliderShape::Kind::Capsule, {0, 0, 0}, 0.4f, 1.2f, Math::Euler({0, 0, 60})),
    };
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0;
    for (const ColliderShape& shape : shapes) {
        for (int i = 0; i < 300; ++i) {
            const Vec3 from = glm::normalize(Vec3(unit(rng), unit(rng), unit(rng))) * 6.0f;
            const Vec3 dir = glm::normalize(Vec3(unit(rng), unit(rng), unit(rng)) * 1.8f - from);
            const ColliderShape probe = RoundShape(ColliderShape::Kind::Capsule, from, 0.3f, 0.6f,
                                                   Math::Euler({unit(rng) * 90, unit(rng) * 90, 0}));
            auto overlapsAt = [&](float t) {
                ColliderShape moved = probe;
                moved.position = from + dir * t;
                Vec3 d;
                float depth;
                bool handled;
                return AnalyticPenetration(moved, shape, d, depth, handled);
            };
            // A probe that starts in contact has no clear position just before its first touch, so
            // the checks below can't apply.
            if (overlapsAt(0)) continue;
            float distance;
            Vec3 point, normal;
            if (SweepShape(probe, dir, 12, shape, distance, point, normal)) {
                ++hits;
                EXPECT_FALSE(overlapsAt(distance - 1e-3f)) << i;
                EXPECT_TRUE(overlapsAt(distance + 1e-3f)) << i;
                EXPECT_LT(glm::length(shape.ClosestPoint(point) - point), 1e-4f) << i;
                EXPECT_NEAR(glm::length(normal), 1, 1e-4f);
            } else {
                // A reported miss is checked by walking the whole path in steps of 0.01; the
                // assertion ends the test at the first overlap instead of logging one for each
                // step.
                for (float t = 0; t <= 12; t += 0.01f) ASSERT_FALSE(overlapsAt(t)) << i << " at " << t;
            }
        }
    }
    // Guards against an empty success: a sweep that reports too few contacts would leave the hit
    // checks hardly used.
    EXPECT_GT(hits, 200);
}

} // namespace
