/*
 * Checks a pool that owns copies of one template, either as a component type or as plain game
 * objects. Idle copies wait inactive under a holder object and leave in the order they came back.
 * Spawn and Despawn move a copy between the idle and spawned sets, and Count is the sum of both.
 * PoolItem records the notifications it receives, so tests can check both their kind and their
 * order.
 */
#include "core/Pool.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/PoolManager.h"
#include "platform/engine/Serialization.h"

using namespace Platform;

namespace CoreTest {

/// A pooled component that records the pool's notifications.
class PoolItem final : public Behaviour, public NimbPools::IPoolable {
    GRAVIK_OBJECT(PoolItem, Behaviour)
public:
    // Recorded so that an unexpected call shows up in the exact comparisons of the call list.
    void OnCreate() override { calls.push_back("Create"); }
    void OnSpawn() override { calls.push_back("Spawn"); }
    void OnDespawn() override { calls.push_back("Despawn"); }
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
    // Kept in order of arrival and not cleared between uses, so it holds a copy's whole history.
    std::vector<std::string> calls;
};
GRAVIK_REGISTER(PoolItem)

/// A component that is not poolable.
class PlainItem final : public Behaviour {
    GRAVIK_OBJECT(PlainItem, Behaviour)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(PlainItem)

namespace {

class PoolTest : public Testing::EngineTest {
protected:
    // Made inactive, while a spawned copy must be active: the pool has to switch copies on itself.
    PoolItem& Template() {
        GameObject& go = GameObject::CreateInactive("Shell");
        return go.AddComponent<PoolItem>();
    }
};

TEST_F(PoolTest, ConstructorFillsTheHolderWithIdleCopiesThatHeardOnlyDespawn) {
    PoolItem& templ = Template();
    // The arguments are the template, the number of copies to make at once, and whether a dry pool
    // may grow.
    NimbPools::Pool<PoolItem> pool(templ, 3, false);
    EXPECT_TRUE(pool.IsIPoolable());
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.CountLeft(), 3);
    EXPECT_EQ(pool.CountSpawned(), 0);
    EXPECT_FALSE(pool.Empty());
    Transform* holder = pool.DespawnedParent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetGameObject().Name(), "Pool(Shell)");
    ASSERT_NE(NimbPools::Manager::Instance(), nullptr);
    EXPECT_EQ(holder->Parent(), &NimbPools::Manager::Instance()->GetTransform());
    ASSERT_EQ(holder->ChildCount(), 3);
    for (Transform* child : holder->Children()) {
        GameObject& copy = child->GetGameObject();
        EXPECT_EQ(copy.Name(), "Shell");
        EXPECT_FALSE(copy.ActiveSelf());
        // A new copy is put away like a returned one, so it hears Despawn before its first Spawn.
        EXPECT_EQ(copy.GetComponent<PoolItem>()->calls, std::vector<std::string>{"Despawn"});
    }
}

TEST_F(PoolTest, PopulateNeverShrinksAndStopsAtTheAskedSize) {
    NimbPools::Pool<PoolItem> pool(Template(), 4, true);
    // The argument is the total wanted, not a number to add: 2 is below the present 4 and changes
    // nothing, while 6 later adds two.
    pool.Populate(2);
    EXPECT_EQ(pool.Count(), 4);
    pool.Populate(4);
    EXPECT_EQ(pool.Count(), 4);
    pool.Populate(6);
    EXPECT_EQ(pool.Count(), 6);
    EXPECT_EQ(pool.DespawnedParent()->ChildCount(), 6);
}

TEST_F(PoolTest, EmptyPoolWithGrowthMakesItsFirstCopyOnTheFirstSpawnAndGrowsByOne) {
    NimbPools::Pool<PoolItem> pool(Template(), 0, true);
    EXPECT_EQ(pool.Count(), 0);
    // With no copies there is nothing to hold, so no holder has been made yet.
    EXPECT_EQ(pool.DespawnedParent(), nullptr);
    PoolItem* a = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.Count(), 1);
    // The first copy is still out, so the pool is dry again and grows from one to two.
    PoolItem* b = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.CountSpawned(), 2);
}

TEST_F(PoolTest, DryPoolWithoutGrowthReturnsNothing) {
    NimbPools::Pool<PoolItem> pool(Template(), 1, false);
    ASSERT_NE(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
    // The single copy is in use and growth is off, so callers must be ready for a null result.
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolTest, SpawnPlacesTheCopyUnderItsParentWithLocalPoseAndUnitScale) {
    NimbPools::Pool<PoolItem> pool(Template(), 1, false);
    GameObject& parent = Make("Parent");
    // The offset and scale make local and world values differ: local (1, 2, 3) lies at world (12,
    // 4, 6). A pool that set the world position would fail the check.
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    parent.GetTransform().SetLocalScale(Vec3(2));
    Quat q = Math::AngleAxis(90, Vec3(0, 1, 0));
    PoolItem* item = pool.Spawn(Vec3(1, 2, 3), q, &parent.GetTransform());
    ASSERT_NE(item, nullptr);
    Transform& t = item->GetTransform();
    EXPECT_TRUE(item->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(t.Parent(), &parent.GetTransform());
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(t.LocalRotation(), q), 1.0f, 1e-5f);
    // Keeping the world scale while moving under a parent of scale 2 would have left 0.5 here.
    EXPECT_EQ(t.LocalScale(), Vec3(1));
    EXPECT_EQ(item->calls, (std::vector<std::string>{"Despawn", "Spawn"}));
    EXPECT_EQ(pool.CountSpawned(), 1);
    // Empty refers to idle copies, so it is true although Count is still 1.
    EXPECT_TRUE(pool.Empty());
}

TEST_F(PoolTest, CopiesAreReusedInTheOrderTheyWereReturned) {
    NimbPools::Pool<PoolItem> pool(Template(), 2, false);
    PoolItem* a = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    PoolItem* b = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_TRUE(a && b);
    // Returned in the opposite order to spawning, which tells first in, first out from a fixed
    // order or a stack.
    EXPECT_TRUE(pool.Despawn(*b));
    EXPECT_TRUE(pool.Despawn(*a));
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), b);
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), a);
}

TEST_F(PoolTest, DespawnPutsTheCopyBackInactiveUnderTheHolder) {
    NimbPools::Pool<PoolItem> pool(Template(), 1, false);
    GameObject& parent = Make("Parent");
    PoolItem* item = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), &parent.GetTransform());
    ASSERT_TRUE(pool.Despawn(*item));
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    EXPECT_EQ(item->GetTransform().Parent(), pool.DespawnedParent());
    EXPECT_EQ(item->calls.back(), "Despawn");
    EXPECT_EQ(pool.CountLeft(), 1);
    EXPECT_EQ(pool.CountSpawned(), 0);
}

TEST_F(PoolTest, DespawnAllReturnsEveryCopyLastSpawnedFirst) {
    NimbPools::Pool<PoolItem> pool(Template(), 3, false);
    std::vector<PoolItem*> spawned;
    // No copy has come back yet, so these are the three prefilled ones in turn.
    for (int i = 0; i < 3; ++i) spawned.push_back(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr));
    pool.DespawnAll();
    EXPECT_EQ(pool.CountLeft(), 3);
    EXPECT_EQ(pool.CountSpawned(), 0);
    for (PoolItem* p : spawned) EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    // The last spawned went back first, so it is handed out first.
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), spawned[2]);
    // The return order was 2, 1, 0, and the idle queue keeps it.
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), spawned[1]);
}

TEST_F(PoolTest, ReturningTwiceOrReturningAStrangerNeverPutsAnObjectInThePoolTwice) {
    NimbPools::Pool<PoolItem> pool(Template(), 2, false);
    PoolItem* item = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_TRUE(pool.Despawn(*item));
    EXPECT_FALSE(pool.Despawn(*item));
    // Even the variant that accepts foreign objects must notice that this one is already idle, or
    // the count would become 3.
    pool.DespawnUnsafe(*item);
    EXPECT_EQ(pool.CountLeft(), 2);
    EXPECT_EQ(pool.Count(), 2);

    PoolItem& stranger = Make("Stranger").AddComponent<PoolItem>();
    EXPECT_FALSE(pool.Despawn(stranger));
    // A refused object is left as it was and is not switched off.
    EXPECT_TRUE(stranger.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Count(), 2);

    // Two spawns must hand out two different objects.
    PoolItem* a = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    PoolItem* b = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    EXPECT_NE(a, b);
    // Both copies are out, so a third result would mean that an extra entry had slipped in.
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
}

TEST_F(PoolTest, DespawnUnsafeAdoptsAForeignObject) {
    NimbPools::Pool<PoolItem> pool(Template(), 0, false);
    PoolItem& stranger = Make("Stranger").AddComponent<PoolItem>();
    // Unlike Despawn, this takes an object the pool did not make, and it becomes ordinary stock.
    // The pool started with none, so the next spawn can hand out nothing else.
    pool.DespawnUnsafe(stranger);
    EXPECT_EQ(pool.CountLeft(), 1);
    EXPECT_FALSE(stranger.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), &stranger);
}

TEST_F(PoolTest, ClearAndDestroyRemovesIdleCopiesAndKeepsThoseInUse) {
    NimbPools::Pool<PoolItem> pool(Template(), 3, false);
    PoolItem* used = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    // Tracks the copy in use, so its survival can be checked without touching a dangling pointer.
    Ref<PoolItem> usedRef(used);
    pool.ClearAndDestroy();
    EXPECT_EQ(pool.CountLeft(), 0);
    EXPECT_EQ(pool.CountSpawned(), 1);
    // The holder itself stays, emptied, for copies that come back later.
    EXPECT_EQ(pool.DespawnedParent()->ChildCount(), 0);
    EXPECT_TRUE(usedRef.IsAlive());
}

TEST_F(PoolTest, CopiesDestroyedFromOutsideAreSkipped) {
    NimbPools::Pool<PoolItem> pool(Template(), 2, false);
    // Destroys an idle copy behind the pool's back. Spawn has to pass over the dead entry and
    // return the remaining copy, after which the pool is dry.
    DestroyImmediate(&pool.DespawnedParent()->GetChild(0)->GetGameObject());
    PoolItem* item = pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
}

TEST_F(PoolTest, APoolOfANonPoolableComponentSpawnsWithoutNotifications) {
    GameObject& go = GameObject::CreateInactive("Plain");
    NimbPools::Pool<PlainItem> pool(go.AddComponent<PlainItem>(), 1, false);
    // Whether copies are notified depends on the component type, and this one lacks the interface.
    EXPECT_FALSE(pool.IsIPoolable());
    EXPECT_NE(pool.Spawn(Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
}

TEST_F(PoolTest, ThePlainPoolHandsOutGameObjects) {
    GameObject& templ = GameObject::CreateInactive("Crate");
    // Without a type argument the pool takes and returns game objects, under the same rules for
    // reuse and double returns.
    NimbPools::Pool<> pool(templ, 2, false);
    GameObject* a = pool.Spawn(Vec3(1, 0, 0), Quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Crate");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_TRUE(pool.Despawn(*a));
    EXPECT_FALSE(pool.Despawn(*a));
    EXPECT_EQ(pool.CountLeft(), 2);
}

} // namespace
} // namespace CoreTest
