/*
 * Checks what colliders report about themselves: world bounds, closest points, size setters and
 * values loaded from JSON. Colliders are built, changed and read back directly; the JSON test goes
 * on to query the world.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/engine/Serialization.h"

using namespace Platform;

namespace {
using Testing::PhysicsTest;

TEST_F(PhysicsTest, BoundsFollowScaleRotationAndCentre) {
    BoxCollider& box = Box({1, 2, 3}, {2, 4, 6});
    box.SetCenter({1, 0, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});
    Bounds b = box.GetBounds();
    // Scale acts on the centre offset as well: x is 1 + 1 * 2 = 3, and the half width is 2 * 2 / 2
    // = 2.
    EXPECT_NEAR(glm::length(b.center - Vec3(3, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - Vec3(2, 2, 3)), 0, 1e-5f);
    box.GetTransform().SetRotation(Math::Euler({0, 90, 0}));
    b = box.GetBounds();
    EXPECT_NEAR(glm::length(b.extents - Vec3(3, 2, 2)), 0, 1e-4f);

    CapsuleCollider& capsule = Capsule({0, 0, 0}, 0.5f, 3);
    capsule.SetAxis(CapsuleAxis::X);
    b = capsule.GetBounds();
    // The height includes both caps, so half of 3 gives 1.5 along the chosen axis.
    EXPECT_NEAR(glm::length(b.extents - Vec3(1.5f, 0.5f, 0.5f)), 0, 1e-5f);
}

struct ClosestCase {
    Vec3 query;
    Vec3 expected;
};
class ClosestPointTest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};

TEST_P(ClosestPointTest, OnEachShape) {
    // A unit box at x = 0, a sphere of radius 1 at x = 10, a vertical capsule (radius 1, height 4) at x = 20.
    Collider* colliders[] = {&Box({0, 0, 0}, Vec3(2)), &Sphere({10, 0, 0}, 1), &Capsule({20, 0, 0}, 1, 4)};
    const ClosestCase& c = GetParam();
    // Each shape owns a band of ten units: x = 23 gives 28 / 10 = 2, the capsule. The cast comes
    // before the division, which is therefore an integer one.
    Collider* nearest = colliders[static_cast<int>(c.query.x + 5) / 10];
    EXPECT_NEAR(glm::length(nearest->ClosestPoint(c.query) - c.expected), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ClosestPointTest,
    ::testing::Values(ClosestCase{{3, 0.5f, 0}, {1, 0.5f, 0}}, ClosestCase{{0.2f, 0, 0}, {0.2f, 0, 0}},
                      ClosestCase{{10, 5, 0}, {10, 1, 0}}, ClosestCase{{10, 0.5f, 0}, {10, 0.5f, 0}},
                      ClosestCase{{20, 9, 0}, {20, 2, 0}}, ClosestCase{{23, 0.5f, 0}, {21, 0.5f, 0}}));

TEST_F(PhysicsTest, NegativeSizesAreClamped) {
    SphereCollider& s = Sphere({0, 0, 0});
    s.SetRadius(-2);
    EXPECT_EQ(s.Radius(), 0);
    BoxCollider& b = Box({5, 0, 0});
    b.SetSize({-2, 1, 1});
    EXPECT_EQ(b.Size(), Vec3(2, 1, 1));
}

TEST_F(PhysicsTest, CollidersLoadFromJson) {
    std::string error;
    // Inactive while loading, so the values are in place before activation brings the collider
    // into the world.
    GameObject& go = GameObject::CreateInactive("Loaded");
    auto& capsule = go.AddComponent<CapsuleCollider>();
    ASSERT_TRUE(FromJsonString(
        R"({"radius": 0.25, "height": 3, "axis": "Z", "isTrigger": true, "center": [0, 1, 0]})", capsule,
        error))
        << error;
    EXPECT_EQ(capsule.GetAxis(), CapsuleAxis::Z);
    EXPECT_TRUE(capsule.IsTrigger());
    EXPECT_EQ(capsule.Center(), Vec3(0, 1, 0));
    go.SetActive(true);
    // With its axis along Z the capsule ends at z = 1.5, so the small sphere at 1.4 touches it. An
    // upright one of radius 0.25 would be out of reach.
    EXPECT_EQ(World().OverlapSphere({0, 1, 1.4f}, 0.05f).size(), 1u)
        << "the loaded shape is the one in the world";
}

} // namespace
