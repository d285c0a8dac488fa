/*
 * Tests the world's queries: rays, sphere and capsule sweeps, overlaps and penetration, against
 * colliders placed by the fixture. The first tests use hand-worked scenes for hits, ordering,
 * triggers, layers and buffers, and some suites run one body over several kinds of query through
 * small adapter functions. Later suites compare two routes to the same answer, such as a short and
 * a long cast, and check the hit against the collider's own WorldShape. A query has to reflect the
 * scene at the moment of the call, so tests change colliders and ask again without stepping.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;

namespace {
using Testing::Finite;
using Testing::PhysicsTest;

constexpr float tol = 1e-3f;

TEST_F(PhysicsTest, RayReportsPointNormalDistanceAndCollider) {
    BoxCollider& box = Box({0, 0, 10}, Vec3(2));
    RaycastHit hit;
    // The direction has length 5, yet the distance is expected in world units: 9 to the near face,
    // not 9 / 5 = 1.8.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 5}, hit));
    EXPECT_NEAR(hit.distance, 9, tol);
    EXPECT_NEAR(hit.point.z, 9, tol);
    EXPECT_NEAR(hit.normal.z, -1, tol);
    EXPECT_EQ(hit.GetCollider(), &box);
    EXPECT_EQ(hit.GetGameObject(), &box.GetGameObject());
    EXPECT_EQ(hit.GetComponent<BoxCollider>(), &box);
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f)) << "beyond the ray's reach";
    // A miss clears the hit left by the earlier cast, so a stale collider can't be read from a
    // reused RaycastHit.
    EXPECT_EQ(hit.GetCollider(), nullptr);
}

TEST_F(PhysicsTest, LayerMaskSelectsByObjectLayer) {
    Box({0, 0, 5}, Vec3(1), 3);
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(2)));
    EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(3)));
    // The object changes layer after its collider was made; the next query has to use the new
    // layer without the collider being added again.
    hit.GetGameObject()->SetLayer(2);
    EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(2))) << "layer read live";
}

// With UseGlobal the world's setting decides; Ignore and Collide override it, so the last two
// cases set the global flag to the opposite of the expected result.
struct TriggerCase {
    bool global;
    TriggerPolicy policy;
    bool hits;
};
class TriggerPolicyTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPolicyTest, DecidesWhetherTriggersAreHit) {
    Box({0, 0, 5}).SetTrigger(true);
    World().SetQueriesHitTriggers(GetParam().global);
    RaycastHit hit;
    const TriggerPolicy p = GetParam().policy;
    EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), p), GetParam().hits);
    EXPECT_EQ(World().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 100, LayerMask::Everything(), p),
              GetParam().hits);
    EXPECT_EQ(World().OverlapSphere({0, 0, 5}, 0.2f, LayerMask::Everything(), p).size(),
              GetParam().hits ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Policies, TriggerPolicyTest,
                         ::testing::Values(TriggerCase{true, TriggerPolicy::UseGlobal, true},
                                           TriggerCase{false, TriggerPolicy::UseGlobal, false},
                                           TriggerCase{true, TriggerPolicy::Ignore, false},
                                           TriggerCase{false, TriggerPolicy::Collide, true}));

TEST_F(PhysicsTest, QueriesHitTriggersByDefault) {
    EXPECT_TRUE(World().QueriesHitTriggers());
}

TEST_F(PhysicsTest, RayIgnoresColliderContainingItsOrigin) {
    BoxCollider& inside = Box({0, 0, 0}, Vec3(4));
    BoxCollider& ahead = Box({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetCollider(), &ahead);
    // The origin sits inside the first box, which spans -2 to 2. Its far side isn't reported
    // either: the one hit is the box ahead.
    EXPECT_EQ(World().RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 20)) << "a short ray takes the closed form";
    EXPECT_EQ(hit.GetCollider(), &ahead);
    ASSERT_TRUE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit)) << "seen from outside";
    EXPECT_EQ(hit.GetCollider(), &inside);
}

TEST_F(PhysicsTest, LinecastStopsAtItsEnd) {
    Box({0, 0, 5});
    RaycastHit hit;
    // The box spans z = 4.5 to 5.5, so a line to 4 stops short of it and one to 6 meets it at 4.5.
    EXPECT_FALSE(World().Linecast({0, 0, 0}, {0, 0, 4}, hit));
    EXPECT_TRUE(World().Linecast({0, 0, 0}, {0, 0, 6}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, tol);
    EXPECT_FALSE(World().Linecast({0, 0, 5}, {0, 0, 5}, hit)) << "zero length";
}

// Moving, enabling, activating, resizing: every change is seen by the very next query.
struct ChangeCase {
    const char* name;
    bool hitBefore;
    std::function<void(BoxCollider&)> change;
};
class ChangeSeenTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeSeenTest, NextQuerySeesIt) {
    BoxCollider& box = Box({0, 0, 10});
    // Cases that expect a miss first start with the box 50 units aside. The step lets the world
    // settle there, so the change is made to a collider it already knows away from the ray.
    if (!GetParam().hitBefore) {
        box.GetGameObject().GetTransform().SetPosition({50, 0, 10});
        Step();
    }
    RaycastHit hit;
    ASSERT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1}, hit), GetParam().hitBefore);
    // No step comes between the change and the next cast: the query itself has to pick the change
    // up.
    GetParam().change(box);
    EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1}, hit), !GetParam().hitBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeSeenTest,
    ::testing::Values(
        ChangeCase{"MoveAway", true,
                   [](BoxCollider& b) {
                       b.GetTransform().SetPosition({5, 0, 10});
                   }},
        ChangeCase{"MoveInto", false,
                   [](BoxCollider& b) {
                       b.GetTransform().SetPosition({0, 0, 10});
                   }},
        ChangeCase{"ParentMoves", true,
                   [](BoxCollider& b) {
                       GameObject& parent = GameObject::Create("Parent");
                       b.GetTransform().SetParent(&parent.GetTransform());
                       // The parent moves after the box is attached, so the box's world position
                       // changes although its own transform isn't touched.
                       parent.GetTransform().SetPosition({5, 0, 0});
                   }},
        ChangeCase{"Disable", true, [](BoxCollider& b) { b.SetEnabled(false); }},
        ChangeCase{"Deactivate", true, [](BoxCollider& b) { b.GetGameObject().SetActive(false); }},
        ChangeCase{"DeactivateParent", true,
                   [](BoxCollider& b) {
                       GameObject& parent = GameObject::Create("Parent");
                       b.GetTransform().SetParent(&parent.GetTransform());
                       parent.SetActive(false);
                   }},
        ChangeCase{"Destroy", true, [](BoxCollider& b) { DestroyImmediate(&b.GetGameObject()); }},
        ChangeCase{"Shrink", true,
                   [](BoxCollider& b) {
                       // Moved to x = 0.4, the unit box still covers -0.1 to 0.9 and stays on the
                       // ray. Halving its size leaves 0.15 to 0.65, so the new size is what causes
                       // the miss.
                       b.GetTransform().SetPosition({0.4f, 0, 10});
                       b.SetSize(Vec3(0.5f));
                   }},
        ChangeCase{"Grow", false, [](BoxCollider& b) { b.SetSize(Vec3(200, 1, 1)); }},
        ChangeCase{"ScaleUp", false,
                   [](BoxCollider& b) {
                       // Around x = 50 a width of 200 reaches from -50 to 150 and so crosses the
                       // ray at x = 0, by scale here and by size in Grow.
                       b.GetTransform().SetLocalScale({200, 1, 1});
                   }},
        ChangeCase{"CentreOffset", true,
                   [](BoxCollider& b) {
                       b.SetCenter({5, 0, 0});
                   }},
        ChangeCase{"Reenable", false,
                   [](BoxCollider& b) {
                       // The move happens while the collider is off, so switching it on must place
                       // it where its object is now and not where it was last in the world.
                       b.SetEnabled(false);
                       b.GetTransform().SetPosition({0, 0, 10});
                       b.SetEnabled(true);
                   }},
        ChangeCase{"Reactivate", false,
                   [](BoxCollider& b) {
                       b.GetGameObject().SetActive(false);
                       b.GetTransform().SetPosition({0, 0, 10});
                       b.GetGameObject().SetActive(true);
                   }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNowhere) {
    BoxCollider& a = Box({0, 0, 5});
    BoxCollider& b = Box({0, 0, 8});
    a.GetGameObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(World().ColliderCount(), 0);
    // The origin is queried besides the two positions, in case a collider that is switched off
    // would be left there instead of being taken out.
    for (Vec3 at : {Vec3(0, 0, 5), Vec3(0, 0, 8), Vec3(0)}) {
        EXPECT_TRUE(World().OverlapSphere(at, 1).empty());
        EXPECT_TRUE(World().SphereCastAll(at - Vec3(0, 0, 1), 1, {0, 0, 1}, 2).empty());
    }
    EXPECT_TRUE(World().RaycastAll({0, 0, -100}, {0, 0, 1}).empty());
    GameObject& created = GameObject::CreateInactive("Created");
    created.AddComponent<SphereCollider>();
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 1).empty()) << "created inactive";
}

// Sweeps ------------------------------------------------------------------------------------------

struct SweepKind {
    const char* name;
    // Adapts one kind of cast to a common call that fills the span and returns the count; the
    // tests rely on each adapter using a radius of 0.5.
    std::function<int(PhysicsWorld&, Vec3 origin, Vec3 dir, float distance, std::span<RaycastHit>)> cast;
};
class SweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepKind> {
protected:
    int Cast(Vec3 origin, Vec3 dir, float distance, std::span<RaycastHit> hits) {
        return GetParam().cast(World(), origin, dir, distance, hits);
    }
};

TEST_P(SweepTest, HitsAtFirstContact) {
    Box({0, 0, 10}, Vec3(2));
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 20, hits), 1);
    // The upright capsule's segment lies across the sweep, so it reaches 0.5 ahead just like the
    // sphere and the same numbers hold for the three kinds.
    EXPECT_NEAR(hits[0].distance, 8.5f, 2e-3f) << "radius 0.5 meets the face at z = 9";
    EXPECT_NEAR(hits[0].normal.z, -1, tol);
    EXPECT_NEAR(hits[0].point.z, 9, 2e-3f);
}

TEST_P(SweepTest, ReportsStartOverlapsAtDistanceZero) {
    BoxCollider& under = Box({0, 0, 0}, Vec3(2));
    BoxCollider& ahead = Box({0, 0, 10});
    std::array<RaycastHit, 4> hits;
    // Unlike a ray, a sweep reports a collider that it already touches at the start, and since its
    // distance is zero it comes before the box ahead.
    ASSERT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 20, hits), 2);
    EXPECT_EQ(hits[0].GetCollider(), &under);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].GetCollider(), &ahead);
}

TEST_P(SweepTest, ZeroLengthAndZeroDirectionStillReportStartOverlaps) {
    // The nearer box begins at z = 0.2, within the radius of 0.5. The other begins at 4.5 and must
    // stay out of the result, even with a length of 10, because a zero direction goes nowhere; a
    // negative length counts as none.
    Box({0, 0, 0.7f});
    Box({0, 0, 5});
    for (auto [dir, distance] :
         {std::pair{Vec3(0, 0, 1), 0.0f}, std::pair{Vec3(0), 10.0f}, std::pair{Vec3(0, 0, 1), -3.0f}}) {
        std::array<RaycastHit, 4> hits;
        ASSERT_EQ(Cast({0, 0, 0}, dir, distance, hits), 1);
        EXPECT_EQ(hits[0].distance, 0);
        EXPECT_TRUE(Finite(hits[0].normal) && Finite(hits[0].point));
    }
}

TEST_P(SweepTest, OrdersNearestFirstAndBufferKeepsTheNearest) {
    // Created out of order, so a result in creation order would fail. With room for two, Far has
    // to give way although it was made first.
    Box({0, 0, 12}, Vec3(1), 0, "Far");
    Box({0, 0, 4}, Vec3(1), 0, "Near");
    Box({0, 0, 8}, Vec3(1), 0, "Middle");
    std::array<RaycastHit, 8> all;
    ASSERT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 20, all), 3);
    EXPECT_EQ(all[0].GetGameObject()->Name(), "Near");
    EXPECT_EQ(all[1].GetGameObject()->Name(), "Middle");
    EXPECT_EQ(all[2].GetGameObject()->Name(), "Far");
    std::array<RaycastHit, 2> two;
    ASSERT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 20, two), 2) << "the buffer's size";
    EXPECT_EQ(two[0].GetGameObject()->Name(), "Near");
    EXPECT_EQ(two[1].GetGameObject()->Name(), "Middle");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SweepTest,
    ::testing::Values(SweepKind{"Sphere",
                                [](PhysicsWorld& w, Vec3 o, Vec3 d, float l, std::span<RaycastHit> h) {
                                    return w.SphereCastNonAlloc(o, 0.5f, d, h, l);
                                }},
                      SweepKind{"Capsule",
                                [](PhysicsWorld& w, Vec3 o, Vec3 d, float l, std::span<RaycastHit> h) {
                                    return w.CapsuleCastNonAlloc(o - Vec3(0, 0.3f, 0), o + Vec3(0, 0.3f, 0),
                                                                 0.5f, d, h, l);
                                }},
                      SweepKind{"SphereAll",
                                [](PhysicsWorld& w, Vec3 o, Vec3 d, float l, std::span<RaycastHit> h) {
                                    auto all = w.SphereCastAll(o, 0.5f, d, l);
                                    std::size_t n = std::min(all.size(), h.size());
                                    std::copy_n(all.begin(), n, h.begin());
                                    return static_cast<int>(n);
                                }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, EqualDistancesKeepWorldOrder) {
    Box({-1, 0, 5}, Vec3(1), 0, "First");
    Box({1, 0, 5}, Vec3(1), 0, "Second");
    // Both boxes are 0.5 from the path sideways with their faces at z = 4.5, so the sphere meets
    // them together at 4.5 - sqrt(1.5^2 - 0.5^2), about 3.09. The tie is settled by the order in
    // which they were made.
    auto hits = World().SphereCastAll({0, 0, 0}, 1.5f, {0, 0, 1}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].GetGameObject()->Name(), "First");
    EXPECT_EQ(hits[1].GetGameObject()->Name(), "Second");
}

TEST_F(PhysicsTest, RayBufferKeepsNearestAndSaysHowMany) {
    // The farthest box is made first and each name is the rank by distance, so a buffer that kept
    // the first three made would hold 5, 4 and 3.
    for (int i = 5; i >= 1; --i) Box({0, 0, i * 3.0f}, Vec3(1), 0, std::to_string(i));
    std::array<RaycastHit, 3> hits;
    ASSERT_EQ(World().RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].GetGameObject()->Name(), std::to_string(i + 1));
    EXPECT_EQ(World().RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 5u);
}

TEST_F(PhysicsTest, ZeroDirectionsNeverProduceNaN) {
    Box({0, 0, 0});
    RaycastHit hit;
    // A ray with no direction is a miss, whereas the capsule sweep further down still reports the
    // box it starts in. In both cases the hit must hold finite numbers, which normalising a zero
    // vector wouldn't give.
    EXPECT_FALSE(World().Raycast({0, 0, -5}, Vec3(0), hit));
    EXPECT_TRUE(Finite(hit.point) && Finite(hit.normal));
    EXPECT_TRUE(World().CapsuleCast({0, 0, 0}, {0, 0, 0}, 0.5f, Vec3(0), hit))
        << "degenerate capsule at its start";
    EXPECT_TRUE(Finite(hit.point) && Finite(hit.normal));
    EXPECT_EQ(World().OverlapCapsule({0, 0, 0}, {0, 0, 0}, 0.1f).size(), 1u);
}

// Overlaps --------------------------------------------------------------------------------------

struct OverlapKind {
    const char* name;
    // Hides the query's own shape; each of them reaches 0.5 from the centre along X and Z, which
    // the positions in the test depend on.
    std::function<int(PhysicsWorld&, Vec3 centre, std::span<Collider*>)> overlap;
};
class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapKind> {};

TEST_P(OverlapTest, FindsTouchedCollidersInWorldOrder) {
    // Box and sphere both start 0.4 from the centre, so each is 0.1 inside the reach of the query,
    // and being equally near they can't be told apart by distance.
    BoxCollider& a = Box({0, 0, 0.9f});
    SphereCollider& b = Sphere({0.9f, 0, 0});
    Box({0, 0, 5});
    std::array<Collider*, 4> found{};
    ASSERT_EQ(GetParam().overlap(World(), {0, 0, 0}, found), 2);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(found[1], &b);
    std::array<Collider*, 1> one{};
    // A full buffer returns its own size as the count, and what it holds is the first collider in
    // world order.
    ASSERT_EQ(GetParam().overlap(World(), {0, 0, 0}, one), 1);
    EXPECT_EQ(one[0], &a);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlapTest,
                         ::testing::Values(OverlapKind{"Sphere",
                                                       [](PhysicsWorld& w, Vec3 c, std::span<Collider*> r) {
                                                           return w.OverlapSphereNonAlloc(c, 0.5f, r);
                                                       }},
                                           OverlapKind{"Capsule",
                                                       [](PhysicsWorld& w, Vec3 c, std::span<Collider*> r) {
                                                           return w.OverlapCapsuleNonAlloc(
                                                               c - Vec3(0, 1, 0), c + Vec3(0, 1, 0), 0.5f, r);
                                                       }},
                                           OverlapKind{"Box",
                                                       [](PhysicsWorld& w, Vec3 c, std::span<Collider*> r) {
                                                           return w.OverlapBoxNonAlloc(c, Vec3(0.5f), r);
                                                       }},
                                           OverlapKind{"SphereAll",
                                                       [](PhysicsWorld& w, Vec3 c, std::span<Collider*> r) {
                                                           auto all = w.OverlapSphere(c, 0.5f);
                                                           std::size_t n = std::min(all.size(), r.size());
                                                           std::copy_n(all.begin(), n, r.begin());
                                                           return static_cast<int>(n);
                                                       }}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, NearMissIsNoOverlap) {
    Box({1.01f, 0, 0}, Vec3(1)); // face at x = 0.51
    // Moved after creation, the sphere ends at y = 1.02, out of reach of both queries. The wider
    // one gets past 0.51 and so finds just the box.
    Sphere({0, 0, 3}).GetTransform().SetPosition({0, 1.52f, 0});
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 0.5f).empty());
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.52f).size(), 1u);
    EXPECT_TRUE(World().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 0).empty()) << "nothing at the start";
}

// Penetration -------------------------------------------------------------------------------------

struct PenetrationCase {
    const char* name;
    ColliderShape::Kind kind;
    Vec3 positionA;
    Vec3 direction; ///< expected; zero when apart
    float distance;
    // Allowed error in the depth: the touching sphere cases get 1e-5 and the touching capsule and
    // box 2e-3, while the cases apart must give exactly zero.
    float tolerance;
};

class PenetrationTest : public PhysicsTest, public ::testing::WithParamInterface<PenetrationCase> {
protected:
    // Hides the inherited Make(name) in this class. The fixture's Sphere, Capsule and Box aren't
    // affected, because the names in their bodies are looked up in the fixture itself.
    Collider& Make(ColliderShape::Kind kind) {
        switch (kind) {
        case ColliderShape::Kind::Sphere:
            return Sphere({100, 0, 0}, 0.5f);
        case ColliderShape::Kind::Capsule:
            return Capsule({100, 0, 0}, 0.5f, 2);
        case ColliderShape::Kind::Box:
            break;
        }
        return Box({100, 0, 0}, Vec3(1));
    }
};

TEST_P(PenetrationTest, GivesDirectionAndDepthAtTheGivenPoses) {
    const PenetrationCase& p = GetParam();
    Collider& a = Make(p.kind);
    BoxCollider& wall = Box({-50, 0, 0}, Vec3(2, 4, 4)); // placed far away: the poses given count
    Vec3 dir;
    float dist;
    // The shapes come from the colliders but the poses from the arguments: the two objects stand
    // 150 units apart, so using their own transforms would give no contact at all.
    bool hit = PhysicsWorld::ComputePenetration(a, p.positionA, Quat(1, 0, 0, 0), wall, {0, 0, 0},
                                                Quat(1, 0, 0, 0), dir, dist);
    EXPECT_EQ(hit, p.distance > 0);
    EXPECT_NEAR(dist, p.distance, p.tolerance);
    EXPECT_NEAR(glm::length(dir - p.direction), 0, 1e-3f) << dir.x << " " << dir.y << " " << dir.z;
}

// The wall reaches 1 in x and 2 in y from the origin. SphereFace gives 1 + 0.5 - 1.25 = 0.25,
// CapsuleFace 1.5 - 1.3 = 0.2, and BoxFace leaves upwards by 2 + 0.5 - 2.3 = 0.2. In
// SphereCentreInside the push must also bring the centre out: 1.5 - 0.75 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PenetrationTest,
    ::testing::Values(
        PenetrationCase{"SphereFace", ColliderShape::Kind::Sphere, {1.25f, 0, 0}, {1, 0, 0}, 0.25f, 1e-5f},
        PenetrationCase{
            "SphereCentreInside", ColliderShape::Kind::Sphere, {0.75f, 0, 0}, {1, 0, 0}, 0.75f, 1e-5f},
        PenetrationCase{"SphereApart", ColliderShape::Kind::Sphere, {1.6f, 0, 0}, {0, 0, 0}, 0, 0},
        PenetrationCase{"CapsuleFace", ColliderShape::Kind::Capsule, {1.3f, 0, 0}, {1, 0, 0}, 0.2f, 2e-3f},
        PenetrationCase{"BoxFace", ColliderShape::Kind::Box, {0, 2.3f, 0}, {0, 1, 0}, 0.2f, 2e-3f},
        PenetrationCase{"BoxApart", ColliderShape::Kind::Box, {0, 3, 0}, {0, 0, 0}, 0, 0}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace

namespace {
using Testing::PhysicsTest;

// The sphere sweep's closed form against Bullet's convex cast of the same sphere (a capsule with
// no segment), over edges, corners and round shapes seen from several directions.
struct AgreementCase {
    Vec3 origin;
    // Need not have unit length; the tests normalise it themselves before they place a point at a
    // hit distance.
    Vec3 direction;
};
class SphereSweepAgreementTest : public PhysicsTest, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(SphereSweepAgreementTest, MatchesBulletsConvexCast) {
    Box({0, 0, 0}, {2, 1, 3}).GetTransform().SetRotation(Math::Euler({20, 35, 10}));
    Sphere({6, 0, 0}, 0.7f);
    Capsule({-6, 0, 0}, 0.4f, 3).GetTransform().SetRotation(Math::Euler({0, 0, 60}));
    const AgreementCase& c = GetParam();
    RaycastHit closedForm, bullet;
    bool a = World().SphereCast(c.origin, 0.5f, c.direction, closedForm, 20);
    // Both end points are the same, which makes the capsule a sphere of equal radius that goes
    // through the capsule route.
    bool b = World().CapsuleCast(c.origin, c.origin, 0.5f, c.direction, bullet, 20);
    ASSERT_EQ(a, b);
    // A shared miss is a valid agreement, so a case such as the one from (0, 9, 9) ends here.
    if (!a) return;
    EXPECT_EQ(closedForm.GetCollider(), bullet.GetCollider());
    // Bullet rounds box corners by its margin (0.04): it may meet edges a little later.
    EXPECT_NEAR(closedForm.distance, bullet.distance, 0.04f);
    EXPECT_GT(glm::dot(closedForm.normal, bullet.normal), 0.95f);
    // The closed form is exact: at the hit the sphere touches the shape, a little before it is clear.
    ColliderShape shape = closedForm.GetCollider()->WorldShape();
    Vec3 dir = glm::normalize(c.direction);
    Vec3 centre = c.origin + dir * closedForm.distance;
    // At the hit the centre is one radius from the surface and the reported point is the surface
    // point nearest to it; a millimetre earlier the distance must still exceed the radius.
    EXPECT_NEAR(glm::length(centre - shape.ClosestPoint(centre)), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(closedForm.point - shape.ClosestPoint(centre)), 0, 1e-4f);
    Vec3 before = centre - dir * 1e-3f;
    EXPECT_GT(glm::length(before - shape.ClosestPoint(before)), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SphereSweepAgreementTest,
    ::testing::Values(AgreementCase{{0, 0, -8}, {0, 0, 1}}, AgreementCase{{3, 3, -6}, {-0.4f, -0.4f, 1}},
                      AgreementCase{{-2, 4, 2}, {0.3f, -1, -0.2f}},
                      AgreementCase{{2.2f, -3, 2.5f}, {-0.1f, 1, -0.3f}},
                      AgreementCase{{6, 5, 0.3f}, {0, -1, 0}}, AgreementCase{{-6, 6, 0}, {0.1f, -1, 0}},
                      AgreementCase{{-9, -2, 0}, {1, 0.3f, 0}}, AgreementCase{{0, 9, 9}, {0, 0, 1}}));

} // namespace

namespace {
using Testing::PhysicsTest;

// Short rays take the closed form, long ones Bullet's tree walk: both report the same first hit.
class RayPathsAgreeTest : public PhysicsTest, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(RayPathsAgreeTest, ShortAndLongRaysReportTheSameHit) {
    Box({0, 0, 0}, {2, 1, 3}).GetTransform().SetRotation(Math::Euler({20, 35, 10}));
    Sphere({6, 0, 0}, 0.7f);
    Capsule({-6, 0, 0}, 0.4f, 3).GetTransform().SetRotation(Math::Euler({0, 0, 60}));
    // Gives the long ray something to hit beyond the short one's reach: the near face is at z =
    // 39.5.
    Box({0, 0, 40}, Vec3(100, 100, 1), 0, "FarWall");
    const AgreementCase& c = GetParam();
    RaycastHit shortRay, longRay;
    bool a = World().Raycast(c.origin, c.direction, shortRay, 20);
    bool b = World().Raycast(c.origin, c.direction, longRay, 1000);
    // A long hit past 20 is a miss for the short ray. From (0, 9, 9) straight along Z the long ray
    // meets the wall after 30.5, while the short one finds nothing, and that counts as agreement.
    ASSERT_EQ(a, b && longRay.distance <= 20);
    if (!a) return;
    EXPECT_EQ(shortRay.GetCollider(), longRay.GetCollider());
    EXPECT_NEAR(shortRay.distance, longRay.distance, 5e-3f);
    EXPECT_GT(glm::dot(shortRay.normal, longRay.normal), 0.999f);
    // The closed form is exact: the point lies on the surface, a little before it is outside.
    ColliderShape shape = shortRay.GetCollider()->WorldShape();
    Vec3 dir = glm::normalize(c.direction);
    EXPECT_NEAR(glm::length(shortRay.point - (c.origin + dir * shortRay.distance)), 0, 1e-5f);
    // A millimetre on, the point must be inside the shape, which shows that the entry face was
    // reported and not the far one.
    EXPECT_TRUE(shape.Contains(shortRay.point + dir * 1e-3f));
    EXPECT_FALSE(shape.Contains(shortRay.point - dir * 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, RayPathsAgreeTest,
    ::testing::Values(AgreementCase{{0, 0, -8}, {0, 0, 1}}, AgreementCase{{3, 3, -6}, {-0.4f, -0.4f, 1}},
                      AgreementCase{{-2, 4, 2}, {0.3f, -1, -0.2f}}, AgreementCase{{6, 5, 0.3f}, {0, -1, 0}},
                      AgreementCase{{-6, 6, 0}, {0.1f, -1, 0}}, AgreementCase{{-9, -2, 0}, {1, 0.3f, 0}},
                      AgreementCase{{0, 9, 9}, {0, 0, 1}}, AgreementCase{{0, 0, 0}, {0, 0, 1}},
                      AgreementCase{{6, 0, 0}, {0, 1, 0}}));

} // namespace

namespace {
using Testing::PhysicsTest;

// A cast of one of the three kinds, as the game issues them.
enum class Probe { Ray, Sphere, Capsule };
const char* ProbeName(Probe p) {
    switch (p) {
    case Probe::Ray:
        return "Ray";
    case Probe::Sphere:
        return "Sphere";
    case Probe::Capsule:
        return "Capsule";
    }
    return "?";
}
// Shared by the cast helpers and the overlap checks that verify them; both must use the same probe
// or the touch test means nothing.
constexpr float probeRadius = 0.3f;
const Vec3 capsuleHalf(0.4f, 0, 0); // segment across the cast

// Returns how many hits were written, at most the size of the span. Leaving the length out asks
// for an unbounded cast, which is the long side of the comparisons.
int CastInto(PhysicsWorld& w, Probe p, Vec3 origin, Vec3 dir, std::span<RaycastHit> hits,
             float length = std::numeric_limits<float>::infinity()) {
    switch (p) {
    case Probe::Ray:
        return w.RaycastNonAlloc(origin, dir, hits, length);
    case Probe::Sphere:
        return w.SphereCastNonAlloc(origin, probeRadius, dir, hits, length);
    case Probe::Capsule:
        return w.CapsuleCastNonAlloc(origin - capsuleHalf, origin + capsuleHalf, probeRadius, dir, hits,
                                     length);
    }
    return 0;
}
// Must use the same radius and segment as CastInto, since LongBufferTest compares the two hit by
// hit.
std::vector<RaycastHit> CastAll(PhysicsWorld& w, Probe p, Vec3 origin, Vec3 dir,
                                float length = std::numeric_limits<float>::infinity()) {
    switch (p) {
    case Probe::Ray:
        return w.RaycastAll(origin, dir, length);
    case Probe::Sphere:
        return w.SphereCastAll(origin, probeRadius, dir, length);
    case Probe::Capsule:
        return w.CapsuleCastAll(origin - capsuleHalf, origin + capsuleHalf, probeRadius, dir, length);
    }
    return {};
}

// Every length takes the same exact route: thousands of casts that pass close by a turned box, an
// axis-aligned one, a sphere and a capsule report the same hit with the default (infinite) length
// as with 30 m, and every hit really touches the collider (no phantom hits far away).
struct NearMissCase {
    Probe probe;
    bool turned;
};
class LongCastTest : public PhysicsTest, public ::testing::WithParamInterface<NearMissCase> {};

TEST_P(LongCastTest, EveryLengthReportsTheSameExactHit) {
    const NearMissCase& c = GetParam();
    BoxCollider& box = Box({0, 0, 0}, {2, 1, 3});
    if (c.turned) box.GetTransform().SetRotation(Math::Euler({20, 35, 10}));
    Sphere({5, 0, 0}, 0.7f);
    Capsule({-5, 0, 0}, 0.4f, 3).GetTransform().SetRotation(Math::Euler({0, 0, 60}));
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hitsSeen = 0;
    for (int i = 0; i < 700; ++i) {
        // From a shell around the shapes towards a point near one of them, often just clear of it.
        Vec3 from = glm::normalize(Vec3(unit(rng), unit(rng), unit(rng))) * 14.0f;
        // i % 3 - 1 runs through -1, 0 and 1, so the aim moves between the capsule at x = -5, the
        // box at 0 and the sphere at 5.
        Vec3 target =
            Vec3(static_cast<float>(i % 3 - 1) * 5, 0, 0) + Vec3(unit(rng), unit(rng), unit(rng)) * 2.2f;
        Vec3 dir = glm::normalize(target - from);
        std::array<RaycastHit, 1> longHit, shortHit;
        int a = CastInto(World(), c.probe, from, dir, longHit);
        // 30 is long enough to lose nothing: the probe starts 14 from the origin and the shapes
        // end within about 6.5 of it, so a contact lies below 14 + 6.5 + 0.7 = 21.2.
        int b = CastInto(World(), c.probe, from, dir, shortHit, 30);
        ASSERT_EQ(a, b) << "cast " << i;
        if (a == 0) continue;
        ++hitsSeen;
        ASSERT_EQ(longHit[0].GetCollider(), shortHit[0].GetCollider()) << "cast " << i;
        ASSERT_NEAR(longHit[0].distance, shortHit[0].distance, 1e-5f) << "cast " << i;
        ASSERT_LT(longHit[0].distance, 30) << "cast " << i;
        // The probe stands touching the collider at the hit: clear a little before, overlapping after.
        Collider& hitCollider = *longHit[0].GetCollider();
        const Vec3 at = from + dir * longHit[0].distance;
        const ColliderShape shape = hitCollider.WorldShape();
        if (c.probe == Probe::Ray) {
            EXPECT_LT(glm::length(shape.ClosestPoint(at) - at), 1e-4f)
                << "cast " << i << " " << hitCollider.GetGameObject().Name() << " "
                << glm::dot(dir, longHit[0].normal);
            EXPECT_FALSE(shape.Contains(at - dir * 1e-3f)) << "cast " << i;
        } else {
            auto overlaps = [&](Vec3 centre) {
                // Room for four is enough, as the scene holds three colliders; the search is for
                // the one that was hit, since finding another one would prove nothing.
                std::array<Collider*, 4> found{};
                int n = c.probe == Probe::Sphere
                            ? World().OverlapSphereNonAlloc(centre, probeRadius, found)
                            : World().OverlapCapsuleNonAlloc(centre - capsuleHalf, centre + capsuleHalf,
                                                             probeRadius, found);
                return std::find(found.begin(), found.begin() + n, &hitCollider) != found.begin() + n;
            };
            EXPECT_FALSE(overlaps(at - dir * 1e-3f)) << "cast " << i;
            // (A grazing contact may slide along the surface instead.)
            if (glm::dot(dir, longHit[0].normal) < -0.05f) {
                EXPECT_TRUE(overlaps(at + dir * 1e-3f))
                    << "cast " << i << " " << hitCollider.GetGameObject().Name() << " "
                    << glm::dot(dir, longHit[0].normal);
            }
            EXPECT_LT(glm::length(shape.ClosestPoint(longHit[0].point) - longHit[0].point), 1e-4f);
        }
    }
    // Without this the loop could pass on misses alone, since a cast that misses at both lengths
    // skips the checks.
    EXPECT_GT(hitsSeen, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, LongCastTest,
    ::testing::Values(NearMissCase{Probe::Ray, true}, NearMissCase{Probe::Ray, false},
                      NearMissCase{Probe::Sphere, true}, NearMissCase{Probe::Sphere, false},
                      NearMissCase{Probe::Capsule, true}, NearMissCase{Probe::Capsule, false}),
    [](const auto& p) {
        return std::string(ProbeName(p.param.probe)) + (p.param.turned ? "TurnedBox" : "AlignedBox");
    });

// Plates down to a millimetre are met at their face by every kind of cast and every length.
struct PlateCase {
    Probe probe;
    float thickness;
    float length;
};
class ThinPlateTest : public PhysicsTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(ThinPlateTest, IsMetAtItsFace) {
    const PlateCase& c = GetParam();
    // The 30 degrees are about Z, within the plate's own plane, so the face still looks straight
    // at the probe and the expected normal stays -Z.
    Box({0, 0, 10}, {4, 4, c.thickness}).GetTransform().SetRotation(Math::Euler({0, 0, 30}));
    std::array<RaycastHit, 2> hits;
    // The buffer has room for two, so a count of one also shows that the back face isn't reported
    // as a second hit.
    ASSERT_EQ(CastInto(World(), c.probe, {0.2f, 0.1f, 0}, {0, 0, 1}, hits, c.length), 1);
    const float reach = c.probe == Probe::Ray ? 0 : probeRadius;
    // A sphere against the 1 mm plate stops at 10 - 0.0005 - 0.3 = 9.6995. The capsule's segment
    // lies across the cast, so its reach is the radius too.
    EXPECT_NEAR(hits[0].distance, 10 - c.thickness / 2 - reach, 1e-5f);
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Plates, ThinPlateTest, ::testing::ValuesIn([] {
                             std::vector<PlateCase> cases;
                             for (Probe p : {Probe::Ray, Probe::Sphere, Probe::Capsule})
                                 for (float thick : {0.001f, 0.005f, 0.01f, 0.015f, 0.1f})
                                     for (float length : {20.0f, std::numeric_limits<float>::infinity()})
                                         cases.push_back({p, thick, length});
                             return cases;
                         }()),
                         [](const auto& p) {
                             // A thickness of 0.015 is written as 15mm; rounding is needed because
                             // a float times 1000 may fall just under the whole number and the
                             // cast would cut it off.
                             return std::string(ProbeName(p.param.probe)) + "_" +
                                    std::to_string(static_cast<int>(std::lround(p.param.thickness * 1000))) +
                                    "mm_" + (std::isinf(p.param.length) ? "Unbounded" : "Short");
                         });

// A buffer of N holds the N nearest hits of long casts over a field of boxes, in order.
class LongBufferTest : public PhysicsTest, public ::testing::WithParamInterface<Probe> {};

TEST_P(LongBufferTest, KeepsTheNearestHits) {
    std::mt19937 rng(5);
    // The range of along serves for the depth of the field and, further down, for the turn of each
    // box in degrees.
    std::uniform_real_distribution<float> across(-3, 3), along(0, 300), size(0.3f, 2);
    for (int i = 0; i < 60; ++i)
        Box({across(rng), across(rng), along(rng)}, {size(rng), size(rng), size(rng)})
            .GetTransform()
            .SetRotation(Math::Euler({0, along(rng), 0}));
    for (int cast = 0; cast < 24; ++cast) {
        const Vec3 from(across(rng), across(rng), -20);
        // The sideways slope is at most 3 * 0.004 = 0.012 on each axis, so over the 320 units to
        // the end of the field a cast drifts less than 4 and stays near the boxes.
        const Vec3 dir = glm::normalize(Vec3(across(rng) * 0.004f, across(rng) * 0.004f, 1));
        std::vector<RaycastHit> all = CastAll(World(), GetParam(), from, dir, 1000);
        // The full list is the reference for the buffers, so its order is checked first.
        for (std::size_t k = 1; k < all.size(); ++k) ASSERT_LE(all[k - 1].distance, all[k].distance);
        for (std::size_t n : {1u, 2u, 3u, 7u}) {
            std::vector<RaycastHit> buffer(n);
            const int count = CastInto(World(), GetParam(), from, dir, buffer, 1000);
            // Sizes below the number of hits force a choice of what to keep; larger ones must
            // return just the hits there are.
            ASSERT_EQ(static_cast<std::size_t>(count), std::min(n, all.size())) << "cast " << cast;
            for (int k = 0; k < count; ++k) {
                const auto idx = static_cast<std::size_t>(k);
                EXPECT_EQ(buffer[idx].GetCollider(), all[idx].GetCollider())
                    << "cast " << cast << " size " << n;
                // Exact equality on purpose: the buffer's size may decide which hits are kept but
                // must not change how a distance is computed.
                EXPECT_EQ(buffer[idx].distance, all[idx].distance);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, LongBufferTest, ::testing::Values(Probe::Ray, Probe::Sphere, Probe::Capsule),
                         [](const auto& p) { return std::string(ProbeName(p.param)); });

// Hundreds of colliders at one spot (a pool, a spawn point): each is found once, in world order.
TEST_F(PhysicsTest, StackedCollidersAreEachFoundOnce) {
    constexpr int stacked = 400;
    std::vector<Collider*> made;
    for (int i = 0; i < stacked; ++i) {
        // The three kinds alternate, so results grouped by kind would not match the order in made.
        switch (i % 3) {
        case 0:
            made.push_back(&Sphere({0, 0, 0}, 0.5f));
            break;
        case 1:
            made.push_back(&Box({0, 0, 0}));
            break;
        default:
            made.push_back(&Capsule({0, 0, 0}, 0.3f, 1.5f));
            break;
        }
    }
    BoxCollider& ahead = Box({0, 0, 8});
    Step(2);
    std::vector<Collider*> found = World().OverlapSphere({0, 0, 0}, 0.1f);
    // Comparing whole vectors checks three things at once: nothing is lost, nothing comes twice
    // and the order is that of creation.
    EXPECT_EQ(found, made);
    std::array<Collider*, 10> first{};
    ASSERT_EQ(World().OverlapSphereNonAlloc({0, 0, 0}, 0.1f, first), 10);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), made.begin()));
    std::vector<RaycastHit> swept = World().SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20);
    // The stacked colliders overlap the start and come at distance 0 in world order; the box ahead
    // adds one, which makes 401.
    ASSERT_EQ(swept.size(), static_cast<std::size_t>(stacked + 1));
    for (int i = 0; i < stacked; ++i) {
        EXPECT_EQ(swept[static_cast<std::size_t>(i)].GetCollider(), made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(swept[static_cast<std::size_t>(i)].distance, 0);
    }
    EXPECT_EQ(swept.back().GetCollider(), &ahead);
    std::array<RaycastHit, 16> hits;
    // A buffer filled with start overlaps leaves no room for the box ahead, so the hits are the
    // first 16 made.
    ASSERT_EQ(World().CapsuleCastNonAlloc({0, -0.1f, 0}, {0, 0.1f, 0}, 0.2f, {0, 0, 1}, hits), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].GetCollider(), made[static_cast<std::size_t>(i)]);
    RaycastHit ray;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, ray)) << "a ray ignores what contains its origin";
    EXPECT_EQ(ray.GetCollider(), &ahead);
    // Half of them leave; the rest are still found, once each.
    for (int i = 0; i < stacked; i += 2) made[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f).size(), static_cast<std::size_t>(stacked / 2));
}

} // namespace
