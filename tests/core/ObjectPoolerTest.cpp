/*
 * Checks the shared object pool, which keys its pools by template and is reached through static
 * calls. A pool is filled by SetPoolSize or made by the first Instantiate. Copies then move
 * between idle and in use through Instantiate and Destroy, and the two counts follow them. Delayed
 * returns depend on the engine clock, so those tests advance it with Step.
 */
#include "core/ObjectPooler.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

using namespace Platform;
using BrelkTools::Core::DesignPatterns::ObjectPooler;

namespace CoreTest {

/// A component to pool by type.
class Coin final : public Behaviour {
    GRAVIK_OBJECT(Coin, Behaviour)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(Coin)

namespace {

class ObjectPoolerTest : public Testing::EngineTest {
protected:
    // Each call makes a new object, so two templates share the name Coin yet have separate pools.
    // The position away from the origin shows whether a copy took the template's pose.
    GameObject& Template() {
        GameObject& go = Make("Coin");
        go.AddComponent<Coin>();
        go.GetTransform().SetPosition(Vec3(4, 0, 0));
        return go;
    }
};

TEST_F(ObjectPoolerTest, InstanceIsMadeOnceOnANamedObject) {
    ObjectPooler& a = ObjectPooler::Instance();
    EXPECT_EQ(a.GetGameObject().Name(), "PoolParty (Singleton)");
    EXPECT_EQ(&ObjectPooler::Instance(), &a);
}

TEST_F(ObjectPoolerTest, SetPoolSizeMakesInactiveCopiesUnderANumberedHolder) {
    GameObject& templ = Template();
    ObjectPooler::SetPoolSize(templ, 3);
    EXPECT_EQ(ObjectPooler::CountIdle(templ), 3);
    EXPECT_EQ(ObjectPooler::CountInUse(templ), 0);
    Transform& pooler = ObjectPooler::Instance().GetTransform();
    ASSERT_EQ(pooler.ChildCount(), 1);
    Transform* holder = pooler.GetChild(0);
    // The number in brackets is the pool size, followed by the template's name.
    EXPECT_EQ(holder->GetGameObject().Name(), "[3] Coin");
    ASSERT_EQ(holder->ChildCount(), 3);
    for (Transform* c : holder->Children()) EXPECT_FALSE(c->GetGameObject().ActiveSelf());
}

TEST_F(ObjectPoolerTest, InstantiateTakesIdleCopiesFirstInFirstOut) {
    GameObject& templ = Template();
    ObjectPooler::SetPoolSize(templ, 2);
    Transform* holder = ObjectPooler::Instance().GetTransform().GetChild(0);
    // Taken before the spawn, because Instantiate moves the copy out of the holder to its new
    // parent.
    GameObject* first = &holder->GetChild(0)->GetGameObject();
    GameObject& parent = Make("Parent");
    // Passing a component instead of an object returns the matching component on the copy.
    Coin* coin = ObjectPooler::Instantiate(*templ.GetComponent<Coin>(), Vec3(1, 2, 3), Quat(1, 0, 0, 0),
                                           &parent.GetTransform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(&coin->GetGameObject(), first);
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(coin->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(coin->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(ObjectPooler::CountIdle(templ), 1);
    EXPECT_EQ(ObjectPooler::CountInUse(templ), 1);
}

TEST_F(ObjectPoolerTest, InstantiateWithoutPoseUsesTheTemplatesAndMakesCopiesWhenDry) {
    GameObject& templ = Template();
    // No pool was set up, so this call has to create both the pool and its first copy.
    GameObject* copy = ObjectPooler::Instantiate(templ);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &templ);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(4, 0, 0));
    EXPECT_TRUE(ObjectPooler::HasPool(templ));
    EXPECT_EQ(ObjectPooler::CountInUse(templ), 1);
}

TEST_F(ObjectPoolerTest, DestroyReturnsACopyOnceAndDestroysStrangers) {
    GameObject& templ = Template();
    GameObject* copy = ObjectPooler::Instantiate(templ);
    ObjectPooler::Destroy(copy);
    // The pointer is still valid here because a pooled copy is switched off, not destroyed.
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(ObjectPooler::CountIdle(templ), 1);
    EXPECT_EQ(ObjectPooler::CountInUse(templ), 0);
    // Returning it again changes nothing.
    ObjectPooler::Destroy(copy);
    EXPECT_EQ(ObjectPooler::CountIdle(templ), 1);

    LogCapture capture;
    GameObject& stranger = Make("Stranger");
    // The reference can be asked whether its object is alive after the object is gone, which a
    // plain pointer cannot.
    Ref<GameObject> strangerRef(&stranger);
    ObjectPooler::Destroy(&stranger);
    EXPECT_TRUE(capture.Contains("Stranger prefab not found, destroying"));
    // The cast selects the overload for objects, which a bare nullptr would not name.
    ObjectPooler::Destroy(static_cast<GameObject*>(nullptr));
    EXPECT_TRUE(capture.Contains("The object you want to destroy is null"));
    // The stranger's destruction is checked after a step, which gives the engine time to carry it
    // out.
    Step();
    EXPECT_FALSE(strangerRef.IsAlive());
}

TEST_F(ObjectPoolerTest, DelayedDestroyWaitsScaledSecondsAndASecondReplacesTheFirst) {
    GameObject& templ = Template();
    GameObject* copy = ObjectPooler::Instantiate(templ);
    ObjectPooler::Destroy(copy, 0.5f);
    Step(20); // 1/3 s
    EXPECT_TRUE(copy->ActiveSelf());
    // Restarts the wait. Without the replacement, the first call would have returned the copy at
    // 0.5 s, before the check at 2/3 s.
    ObjectPooler::Destroy(copy, 0.5f);
    Step(20); // 2/3 s after the first call, 1/3 s after the second
    EXPECT_TRUE(copy->ActiveSelf());
    // Now 32 steps, about 0.53 s, have passed since the second call.
    Step(12);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(ObjectPooler::CountIdle(templ), 1);
}

TEST_F(ObjectPoolerTest, AnImmediateDestroyCancelsThePendingDelayedOne) {
    GameObject& templ = Template();
    GameObject* copy = ObjectPooler::Instantiate(templ);
    ObjectPooler::Destroy(copy, 0.2f);
    ObjectPooler::Destroy(copy);
    // The copy is in use again while the old 0.2 s wait would still be running.
    GameObject* again = ObjectPooler::Instantiate(templ);
    EXPECT_EQ(again, copy);
    // Half a second is well past the cancelled delay, so a leftover timer would have switched the
    // copy off by now.
    Step(30);
    EXPECT_TRUE(again->ActiveSelf());
}

TEST_F(ObjectPoolerTest, ReleaseReturnsEveryCopyInUse) {
    GameObject& a = Template();
    GameObject& b = Template();
    for (int i = 0; i < 3; ++i) ObjectPooler::Instantiate(a);
    ObjectPooler::Instantiate(b);
    ObjectPooler::ReleasePoolObjects(a);
    EXPECT_EQ(ObjectPooler::CountInUse(a), 0);
    EXPECT_EQ(ObjectPooler::CountIdle(a), 3);
    // Releasing one template's copies must leave the other pool untouched, even though both
    // templates have the same name.
    EXPECT_EQ(ObjectPooler::CountInUse(b), 1);
    ObjectPooler::ReleaseAllPoolsObjects();
    EXPECT_EQ(ObjectPooler::CountInUse(b), 0);
}

TEST_F(ObjectPoolerTest, CreatingAPoolTwiceIsRefused) {
    GameObject& templ = Template();
    ObjectPooler::CreatePool(templ);
    LogCapture capture;
    ObjectPooler::CreatePool(templ);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    // The refused call must not leave a second holder behind.
    EXPECT_EQ(ObjectPooler::Instance().GetTransform().ChildCount(), 1);
}

} // namespace
} // namespace CoreTest
