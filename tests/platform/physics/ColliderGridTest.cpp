/*
 * Compares the physics world's ray, sphere-sweep and overlap queries with a plain loop over all
 * colliders, on a large random field that keeps changing. Both sides use the current transforms,
 * synchronised before the queries of each round, and must agree on colliders, order and exact
 * distances. Two smaller tests check that a change of layer counts for the very next query, and
 * that a falling body is found where it came to rest.
 */
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;
using Testing::PhysicsTest;

namespace {

// What a query must report, worked out over every collider in the world without any culling:
// start overlaps at distance 0, then the first contacts, nearest first, ties in world order.
struct Expected {
    Collider* collider;
    float distance;
};

// Only the yes or no matters here; the direction and depth of the overlap are thrown away.
bool Penetrates(const ColliderShape& a, const ColliderShape& b) {
    Vec3 dir;
    float dist;
    bool handled;
    return AnalyticPenetration(a, b, dir, dist, handled);
}

// A null probe means a ray; otherwise the probe is swept from its own position and the origin is
// not used. Each collider gives at most one entry.
std::vector<Expected> BruteCast(const std::vector<Collider*>& all, const ColliderShape* probe,
                                const Vec3& origin, const Vec3& direction, float length, LayerMask mask) {
    // Normalised as the world normalises a direction, so the distances agree to the last bit.
    const Vec3 dir = Math::SafeNormalize(direction);
    std::vector<Expected> out;
    for (Collider* c : all) {
        // The layer is read from the object at the time of the query, so a collider that changed
        // layers is judged by its new one.
        if (!c->InWorld() || !mask.Contains(c->GetGameObject().Layer())) continue;
        const ColliderShape shape = c->WorldShape();
        float d;
        Vec3 p, n;
        if (!probe) {
            // A ray is swept as a shape that has nothing but a position set.
            ColliderShape point;
            point.position = origin;
            // A ray that starts inside a shape does not report that shape, while a sweep that
            // starts in overlap does, at distance 0. The two branches must keep this difference.
            if (!shape.Contains(origin) && SweepShape(point, dir, length, shape, d, p, n))
                out.push_back({c, d});
        } else if (Penetrates(*probe, shape)) {
            out.push_back({c, 0});
        } else if (SweepShape(*probe, dir, length, shape, d, p, n)) {
            out.push_back({c, d});
        }
    }
    // Equal distances are common, since every start overlap has distance 0. Without the second key
    // their order would follow the list passed in instead of the world.
    std::stable_sort(out.begin(), out.end(), [](const Expected& a, const Expected& b) {
        return a.distance < b.distance ||
               (a.distance == b.distance && a.collider->InWorldOrder() < b.collider->InWorldOrder());
    });
    return out;
}

// A field of colliders of every kind and of sizes from a few centimetres to a few kilometres, on
// four layers, some moved again and again (across cells and size classes, one onto another layer)
// after they joined: every query reports exactly what a check of every collider reports.
TEST_F(PhysicsTest, GridReportsWhatACheckOfEveryColliderReports) {
    // The fixed seed repeats the same field and queries on each run of a build, so the round and
    // query number in a failure message are enough to find the case again.
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> unit(0, 1);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    // About 60% of sizes are below 2, 30% lie between 2 and 40, 8% between 40 and 600, and the
    // last 2% are exactly 5000. The few huge ones reach over the whole field.
    auto size = [&] {
        const float pick = unit(rng);
        return pick < 0.6f    ? range(0.05f, 2)
               : pick < 0.9f  ? range(2, 40)
               : pick < 0.98f ? range(40, 600)
                              : 5000.0f;
    };
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        const Vec3 at(range(-150, 150), range(-5, 5), range(-20, 600));
        const int layer = static_cast<int>(rng() % 4);
        Collider* c = nullptr;
        switch (i % 3) {
        case 0:
            c = &Box(at, {size(), range(0.05f, 3), size()}, layer);
            break;
        case 1:
            c = &Sphere(at, size() * 0.5f, layer);
            break;
        default:
            c = &Capsule(at, range(0.05f, 1), size(), layer);
            break;
        }
        // Turning each collider about all three axes keeps boxes and capsules from lining up with
        // the world axes.
        c->GetTransform().SetRotation(Math::Euler({range(0, 360), range(0, 360), range(0, 360)}));
        all.push_back(c);
    }
    auto moveSome = [&] {
        // Steps of three match the i % 3 used when building, so the moved colliders are all boxes:
        // 134 of the 400. Of these, 45 also get a new uniform scale and 15 draw a new layer, which
        // may be the one they already have.
        for (std::size_t i = 0; i < all.size(); i += 3) {
            Transform& t = all[i]->GetTransform();
            t.SetPosition(t.Position() + Vec3(range(-30, 30), range(-1, 1), range(-60, 60)));
            if (i % 9 == 0) t.SetLocalScale(Vec3(range(0.2f, 6)));
            if (i % 27 == 0) all[i]->GetGameObject().SetLayer(static_cast<int>(rng() % 4));
        }
    };
    int hits = 0;
    for (int round = 0; round < 4; ++round) {
        moveSome();
        // Rounds 1 and 3 run a physics step after the move; rounds 0 and 2 go straight to the
        // sync, so both ways of taking up moved transforms are tested.
        if (round % 2) Step();
        // The check reads the shapes as the world filed them.
        World().SyncTransforms();
        for (int q = 0; q < 150; ++q) {
            // Starting points reach a little beyond the area the colliders were placed in, so some
            // queries begin outside it.
            const Vec3 from(range(-160, 160), range(-6, 6), range(-30, 620));
            const Vec3 dir = glm::normalize(Vec3(range(-1, 1), range(-0.2f, 0.2f), range(-1, 1)));
            // The query number picks the length in turn, from almost nothing up to the longest
            // distance the world allows.
            const float lengths[] = {range(0, 3), range(3, 80), range(80, 900),
                                     PhysicsWorld::maxQueryDistance};
            const float length = lengths[q % 4];
            // Every fifth query sees all layers. The others draw two of the four layers, and
            // drawing the same one twice leaves a single bit: layer 2 twice gives 4.
            const LayerMask mask(q % 5 == 0 ? LayerMask::Everything().value
                                            : (1u << (rng() % 4)) | (1u << (rng() % 4)));
            const float radius = range(0.05f, 3);
            ColliderShape sphere;
            sphere.position = from;
            sphere.radius = radius;
            const std::vector<Expected> rays = BruteCast(all, nullptr, from, dir, length, mask);
            const std::vector<Expected> sweeps = BruteCast(all, &sphere, from, dir, length, mask);
            const std::vector<RaycastHit> gotRays = World().RaycastAll(from, dir, length, mask);
            const std::vector<RaycastHit> gotSweeps = World().SphereCastAll(from, radius, dir, length, mask);
            ASSERT_EQ(gotRays.size(), rays.size()) << "round " << round << " ray " << q;
            for (std::size_t k = 0; k < rays.size(); ++k) {
                ASSERT_EQ(gotRays[k].GetCollider(), rays[k].collider) << "round " << round << " ray " << q;
                // The distances are compared without a tolerance: skipping far colliders may save
                // work but must not change a result by even one bit.
                ASSERT_EQ(gotRays[k].distance, rays[k].distance);
            }
            ASSERT_EQ(gotSweeps.size(), sweeps.size()) << "round " << round << " sweep " << q;
            for (std::size_t k = 0; k < sweeps.size(); ++k) {
                ASSERT_EQ(gotSweeps[k].GetCollider(), sweeps[k].collider)
                    << "round " << round << " sweep " << q;
                ASSERT_EQ(gotSweeps[k].distance, sweeps[k].distance);
            }
            std::vector<Collider*> overlapping;
            for (Collider* c : all)
                if (mask.Contains(c->GetGameObject().Layer()) && Penetrates(sphere, c->WorldShape()))
                    overlapping.push_back(c);
            // The loop collects in order of creation, while the overlap query is expected to
            // answer in world order.
            std::sort(overlapping.begin(), overlapping.end(),
                      [](Collider* a, Collider* b) { return a->InWorldOrder() < b->InWorldOrder(); });
            ASSERT_EQ(World().OverlapSphere(from, radius, mask), overlapping)
                << "round " << round << " " << q;
            hits += static_cast<int>(rays.size() + sweeps.size() + overlapping.size());
        }
    }
    // Two empty answers also agree, so this makes sure that the 1800 queries really hit something.
    EXPECT_GT(hits, 1000);
}

// Queries pick colliders by the layer their object is on now.
TEST_F(PhysicsTest, LayerChangeIsSeenByTheNextQuery) {
    // No Step runs anywhere in this test, so each change has to reach the queries without waiting
    // for one.
    BoxCollider& box = Box({0, 0, 10}, Vec3(1), 2);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(2)));
    box.GetGameObject().SetLayer(7);
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(2)));
    EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(7)));
    EXPECT_EQ(World().OverlapSphere({0, 0, 10}, 0.2f, LayerMask::Layer(7)).size(), 1u);
    // Here the layer changes while the object is inactive. On its return the collider must be
    // found under layer 3 and no longer under 7.
    box.GetGameObject().SetActive(false);
    box.GetGameObject().SetLayer(3);
    box.GetGameObject().SetActive(true);
    EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(3)));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Layer(7)));
}

// A falling body is found where the step leaves it, and statics that joined before the first body
// still hold it up.
TEST_F(PhysicsTest, BodiesAreFoundWhereTheStepLeavesThem) {
    // The box is centred at -0.5 and is 1 high, so its top lies at exactly y = 0.
    Box({0, -0.5f, 0}, {20, 1, 20}, 0, "Ground");
    // These spheres stand at x = 40 to 239, well away from the ball. They and the ground join
    // while the world has no body yet.
    for (int i = 0; i < 200; ++i) Sphere({40.0f + static_cast<float>(i), 0, 0}, 0.5f, 1);
    GameObject& ball = Make("Ball");
    ball.GetTransform().SetPosition({0, 6, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<Rigidbody>();
    Step(120);
    const float y = ball.GetTransform().Position().y;
    // The centre of a resting ball lies one radius, 0.5, above the ground.
    EXPECT_NEAR(y, 0.5f, 0.05f) << "rests on the ground";
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetGameObject(), &ball);
    // The ray comes down from 20 and meets the top of the ball, one radius above its centre: with
    // y at 0.5 the distance is 19.
    EXPECT_NEAR(hit.distance, 20 - (y + 0.5f), 1e-3f);
    EXPECT_EQ(World().OverlapSphere({0, 6, 0}, 0.6f).size(), 0u) << "not where it started";
}

} // namespace
