/*
 * Builds small scenes of boxes and bodies, steps the physics world at a fixed rate and checks the
 * resulting transforms, velocities and ray hits. RigidbodyTest supplies the falling box and the
 * clock for the motion tests, while MembershipTest inherits from it and applies one change per
 * table row to a body and its collider. The membership checks follow the change with no step in
 * between, so joining and leaving must take effect at once.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;

namespace {
using Testing::PhysicsTest;

class RigidbodyTest : public PhysicsTest {
protected:
    // The collider is there before the Rigidbody, so the new body has to pick up what its object
    // already carries. The side length of 1 puts the faces half a unit from the centre, and the
    // heights expected below rely on that.
    Rigidbody& FallingBox(const Vec3& at, int layer = 0) {
        BoxCollider& box = Box(at, Vec3(1), layer, "Falling");
        return box.GetGameObject().AddComponent<Rigidbody>();
    }
    // The cast cuts off any part of a step: 0.5 gives 30 steps of 1/60 second, and anything
    // shorter than one step gives none.
    void Seconds(float s) { Step(static_cast<int>(s * 60), 1.0f / 60.0f); }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnStaticGround) {
    // Centred at -0.5 and 1 high, the ground has its top face at y = 0, so a unit box at rest has
    // its centre at 0.5.
    Box({0, -0.5f, 0}, {20, 1, 20}, 0, "Ground");
    Rigidbody& body = FallingBox({0, 3, 0});
    EXPECT_EQ(body.Colliders().size(), 1u);
    // These 12 steps catch the box in mid-fall, as a downward velocity can only be seen before it
    // lands.
    Seconds(0.2f);
    EXPECT_LT(body.GetTransform().Position().y, 3);
    EXPECT_LT(body.Velocity().y, 0);
    Seconds(2);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetRigidbody(), &body) << "queries see the body where the step left it";
}

TEST_F(RigidbodyTest, IgnoredLayerPairsPassThrough) {
    World().IgnoreLayerCollision(3, 4);
    // The pair was set as (3, 4) and is asked for as (4, 3): the order of the layers must not
    // matter.
    EXPECT_TRUE(World().GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(World().CollisionMask(3).Contains(4));
    Box({0, -0.5f, 0}, {20, 1, 20}, 4, "Ground");
    Rigidbody& body = FallingBox({0, 1, 0}, 3);
    Seconds(1);
    // The ground reaches down to y = -1, so a centre below that has gone through its whole
    // thickness instead of stopping at 0.5.
    EXPECT_LT(body.GetTransform().Position().y, -1);
}

TEST_F(RigidbodyTest, TriggersDoNotStopBodies) {
    Box({0, -0.5f, 0}, {20, 1, 20}, 0, "Ground").SetTrigger(true);
    Rigidbody& body = FallingBox({0, 1, 0});
    Seconds(1);
    EXPECT_LT(body.GetTransform().Position().y, -1);
}

TEST_F(RigidbodyTest, KinematicBodyIsMovedByGameCodeAndCarriesWhatRidesOnIt) {
    BoxCollider& deck = Box({0, 0, 0}, {6, 1, 6}, 0, "Platform");
    Rigidbody& platform = deck.GetGameObject().AddComponent<Rigidbody>();
    platform.SetKinematic(true);
    // The deck's top is at 0.5 and the rider's resting centre at 1, so it starts 0.05 above
    // contact. The half second that follows lets it settle before startX is read.
    Rigidbody& rider = FallingBox({0, 1.05f, 0});
    Seconds(0.5f);
    float startX = rider.GetTransform().Position().x;
    for (int i = 0; i < 60; ++i) {
        // Each target builds on the position the last step reached, so the Step must stay inside
        // the loop. Sixty moves of 1/60 add up to 1 unit.
        platform.MovePosition(platform.GetTransform().Position() + Vec3(1.0f / 60.0f, 0, 0));
        Step();
    }
    EXPECT_NEAR(platform.GetTransform().Position().x, 1, 1e-4f) << "kinematic: not moved by gravity";
    EXPECT_NEAR(platform.GetTransform().Position().y, 0, 1e-4f);
    EXPECT_GT(rider.GetTransform().Position().x - startX, 0.5f) << "friction carried the rider";
}

TEST_F(RigidbodyTest, VelocityIsKeptOutsideTheWorldAndWithoutGravity) {
    Rigidbody& body = FallingBox({0, 0, 0});
    // With gravity off nothing changes the velocity: 2 units a second for one second ends at x = 2
    // with y unchanged.
    body.SetUseGravity(false);
    body.SetVelocity({2, 0, 0});
    Seconds(1);
    EXPECT_NEAR(body.GetTransform().Position().x, 2, 0.05f);
    EXPECT_NEAR(body.GetTransform().Position().y, 0, 1e-4f);
    // Deactivating takes the body out of the world, yet its velocities must remain readable and
    // settable there.
    body.GetGameObject().SetActive(false);
    EXPECT_NEAR(body.Velocity().x, 2, 1e-3f);
    body.SetAngularVelocity({0, 90, 0});
    EXPECT_NEAR(body.AngularVelocity().y, 90, 1e-3f) << "degrees per second";
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveTheBody) {
    BoxCollider& box = Box({0, 0, 0});
    Rigidbody& body = box.GetGameObject().AddComponent<Rigidbody>();
    // The box was present before the body and the sphere comes after it, so both orders of joining
    // are covered.
    auto& sphere = box.GetGameObject().AddComponent<SphereCollider>();
    sphere.SetCenter({0, 0, 3});
    EXPECT_EQ(body.Colliders().size(), 2u);
    EXPECT_EQ(sphere.AttachedRigidbody(), &body);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.GetCollider(), &sphere) << "the hit names the body's collider that was hit";
    // From this side the box stood in front of the sphere. Once disabled it must no longer stop
    // the ray.
    box.SetEnabled(false);
    ASSERT_TRUE(World().Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetCollider(), &sphere);
    DestroyImmediate(&body);
    EXPECT_EQ(sphere.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(World().Raycast({0, 0, 10}, {0, 0, -1}, hit)) << "back as a static collider";
}

// A body and a collider on one object join, leave and re-enter the world together: where each
// stands after a change, and whether the collider is still part of the body.
struct MembershipCase {
    const char* name;
    std::function<void(Rigidbody&, BoxCollider&)> change;
    bool bodyInWorld;
    bool colliderInWorld;
    // Kept apart from colliderInWorld because a trigger is in the world, where rays find it,
    // without being part of the body.
    bool attached;
};
class MembershipTest : public RigidbodyTest, public ::testing::WithParamInterface<MembershipCase> {};

TEST_P(MembershipTest, BodyAndColliderStandWhereTheChangeLeavesThem) {
    const MembershipCase& c = GetParam();
    BoxCollider& box = Box({0, 0, 5});
    Rigidbody& body = box.GetGameObject().AddComponent<Rigidbody>();
    ASSERT_TRUE(body.InWorld());
    ASSERT_EQ(box.AttachedRigidbody(), &body);
    c.change(body, box);
    EXPECT_EQ(body.InWorld(), c.bodyInWorld);
    EXPECT_EQ(box.InWorld(), c.colliderInWorld);
    // Comparing to a bool lets one table column cover both outcomes; a false row accepts any
    // pointer other than this body.
    EXPECT_EQ(box.AttachedRigidbody() == &body, c.attached);
    RaycastHit hit;
    EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1}, hit), c.colliderInWorld) << "queries agree";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MembershipTest,
    ::testing::Values(
        MembershipCase{"Nothing", [](Rigidbody&, BoxCollider&) {}, true, true, true},
        MembershipCase{"DisableCollider", [](Rigidbody&, BoxCollider& b) { b.SetEnabled(false); }, true,
                       false, false},
        MembershipCase{"ReenableCollider",
                       [](Rigidbody&, BoxCollider& b) {
                           // Off and on again with no step between must end exactly like the
                           // "Nothing" row.
                           b.SetEnabled(false);
                           b.SetEnabled(true);
                       },
                       true, true, true},
        MembershipCase{"DeactivateObject",
                       [](Rigidbody& r, BoxCollider&) { r.GetGameObject().SetActive(false); }, false, false,
                       false},
        MembershipCase{"ReactivateObject",
                       [](Rigidbody& r, BoxCollider&) {
                           r.GetGameObject().SetActive(false);
                           r.GetGameObject().SetActive(true);
                       },
                       true, true, true},
        MembershipCase{"MakeKinematic", [](Rigidbody& r, BoxCollider&) { r.SetKinematic(true); }, true, true,
                       true},
        MembershipCase{"ColliderBecomesTrigger", [](Rigidbody&, BoxCollider& b) { b.SetTrigger(true); }, true,
                       true, false},
        MembershipCase{"TriggerBecomesSolidAgain",
                       [](Rigidbody&, BoxCollider& b) {
                           b.SetTrigger(true);
                           b.SetTrigger(false);
                       },
                       true, true, true}),
    [](const ::testing::TestParamInfo<MembershipCase>& p) { return std::string(p.param.name); });

} // namespace
