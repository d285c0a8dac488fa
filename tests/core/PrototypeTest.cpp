/*
 * Checks two kinds of prototype: a template in the scene that hides itself on start and makes
 * copies beside it. NimbKit::Prototype is used through Instantiate and ReturnToPool, and the
 * generic Prototype<Row> through Clone and Unclone. In both, the template keeps its returned
 * copies on a stack, so the latest one back is the first reused. Destroying the template takes the
 * idle copies with it but leaves those in use.
 */
#include "core/Prototype.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/PrototypeOf.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

using namespace Platform;

namespace CoreTest {

/// A tool-kit prototype that counts its clone notifications.
class Row final : public BrelkTools::Core::DesignPatterns::Prototype<Row> {
    GRAVIK_OBJECT(Row, BrelkTools::Core::DesignPatterns::Prototype<Row>)
public:
    void OnClone() override { ++cloned; }
    void OnUnclone() override { ++uncloned; }
    // Visits label but not the two counters, so label is the field a copy is expected to take over
    // from its template.
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("label", label);
    }
    int cloned = 0;
    int uncloned = 0;
    int label = 0;
};
GRAVIK_REGISTER(Row)

namespace {

class PrototypeTest : public Testing::EngineTest {
protected:
    // A template under a parent, with a non-trivial local pose, started (so hidden).
    NimbKit::Prototype& Template() {
        GameObject& parent = Make("List");
        GameObject& go = Make("Mark", &parent.GetTransform());
        go.GetTransform().SetLocalPosition(Vec3(1, 2, 3));
        go.GetTransform().SetLocalScale(Vec3(2));
        NimbKit::Prototype& p = go.AddComponent<NimbKit::Prototype>();
        // The component starts during this step and hides its object, so the template must be set
        // up before it and is inactive afterwards.
        Step();
        return p;
    }
};

TEST_F(PrototypeTest, TheTemplateHidesItselfWhenItStarts) {
    NimbKit::Prototype& templ = Template();
    EXPECT_FALSE(templ.GetGameObject().ActiveSelf());
    EXPECT_TRUE(templ.isOriginalPrototype());
    // Null marks the template itself. The generic kind differs here: its Original returns the
    // template's own address.
    EXPECT_EQ(templ.originalPrototype(), nullptr);
}

TEST_F(PrototypeTest, InstantiateMakesAnActiveCopyBesideTheTemplate) {
    NimbKit::Prototype& templ = Template();
    NimbKit::Prototype* copy = templ.Instantiate<NimbKit::Prototype>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &templ);
    EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    EXPECT_FALSE(copy->isOriginalPrototype());
    EXPECT_EQ(copy->originalPrototype(), &templ);
    EXPECT_EQ(copy->GetOriginal<NimbKit::Prototype>(), &templ);
    EXPECT_EQ(copy->GetTransform().Parent(), templ.GetTransform().Parent());
    // The pose is compared in local terms because the copy shares the template's parent.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(2));
    // Gives the copy time to start, which is the moment a template would hide.
    Step(2);
    // A copy does not hide itself when it starts.
    EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
}

TEST_F(PrototypeTest, ReturnedCopiesAreReusedMostRecentFirstAndRaiseTheirEvent) {
    NimbKit::Prototype& templ = Template();
    NimbKit::Prototype* a = templ.Instantiate<NimbKit::Prototype>();
    NimbKit::Prototype* b = templ.Instantiate<NimbKit::Prototype>();
    int returned = 0;
    // The handler is on a alone, so the count stays at 1 although b is returned as well.
    a->OnReturnToPool.Add([&] { ++returned; });
    a->ReturnToPool();
    b->ReturnToPool();
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(templ.InstancePool().size(), 2u);
    // b went back last and lies on top of the stack.
    EXPECT_EQ(templ.Instantiate<NimbKit::Prototype>(), b);
    EXPECT_EQ(templ.Instantiate<NimbKit::Prototype>(), a);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
}

TEST_F(PrototypeTest, ACopyReturnedTwiceIsPooledOnce) {
    NimbKit::Prototype& templ = Template();
    NimbKit::Prototype* a = templ.Instantiate<NimbKit::Prototype>();
    a->ReturnToPool();
    // The second return must not push the copy again, or two later calls would receive the same
    // object.
    a->ReturnToPool();
    EXPECT_EQ(templ.InstancePool().size(), 1u);
}

TEST_F(PrototypeTest, ReturningTheTemplateLogsAndDestroysIt) {
    NimbKit::Prototype& templ = Template();
    // Capturing starts just before the call, so setup messages cannot satisfy the check.
    LogCapture capture;
    Ref<GameObject> go(&templ.GetGameObject());
    // The template has no original to go back to, so it is destroyed instead of pooled.
    templ.ReturnToPool();
    EXPECT_TRUE(capture.Contains("Can't return to pool because the original prototype doesn't exist. Is this "
                                 "prototype the original?"));
    Step();
    EXPECT_FALSE(go.IsAlive());
}

TEST_F(PrototypeTest, AddingToACopysPoolLogsAndGoesOn) {
    NimbKit::Prototype& templ = Template();
    NimbKit::Prototype* a = templ.Instantiate<NimbKit::Prototype>();
    NimbKit::Prototype* b = templ.Instantiate<NimbKit::Prototype>();
    // Distinct names let the check tell which object was added and whose pool received it.
    b->GetGameObject().SetName("B");
    a->GetGameObject().SetName("A");
    LogCapture capture;
    a->AddToPool(*b);
    EXPECT_TRUE(
        capture.Contains("Adding B to prototype pool of A but this appears to be an instance itself?"));
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    // The message does not stop the operation: b is switched off and kept in a's own pool, not in
    // the template's.
    EXPECT_EQ(a->InstancePool().size(), 1u);
}

TEST_F(PrototypeTest, DestroyingTheTemplateDestroysIdleCopiesOnly) {
    NimbKit::Prototype& templ = Template();
    Ref<NimbKit::Prototype> idle(templ.Instantiate<NimbKit::Prototype>());
    Ref<NimbKit::Prototype> used(templ.Instantiate<NimbKit::Prototype>());
    // Returned copies belong to the template's pool, while used stays out and must survive.
    idle->ReturnToPool();
    Destroy(&templ.GetGameObject());
    // The destruction is checked after a step, once the engine has had time to carry it out.
    Step();
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_TRUE(used.IsAlive());
}

class GenericPrototypeTest : public Testing::EngineTest {
protected:
    Row& Template() {
        GameObject& parent = Make("Panel");
        GameObject& go = Make("Row", &parent.GetTransform());
        go.GetTransform().SetLocalPosition(Vec3(0, 5, 0));
        Row& row = go.AddComponent<Row>();
        // Set before the template starts and before any clone is made, so each copy can be
        // expected to carry 7.
        row.label = 7;
        Step();
        return row;
    }
};

TEST_F(GenericPrototypeTest, CloneCopiesTheTemplateBesideItAndCallsOnClone) {
    Row& templ = Template();
    EXPECT_FALSE(templ.GetGameObject().ActiveSelf());
    EXPECT_TRUE(templ.IsOriginal());
    EXPECT_EQ(templ.Original(), &templ);
    Row* copy = templ.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsOriginal());
    EXPECT_EQ(copy->Original(), &templ);
    EXPECT_EQ(copy->label, 7);
    // The count starts at 0 on a new copy, so 1 means a single notification.
    EXPECT_EQ(copy->cloned, 1);
    EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), templ.GetTransform().Parent());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0, 5, 0));
}

TEST_F(GenericPrototypeTest, UnclonedCopiesComeBackMostRecentFirst) {
    Row& templ = Template();
    Row* a = templ.Clone();
    Row* b = templ.Clone();
    a->Unclone();
    b->Unclone();
    EXPECT_EQ(a->uncloned, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(templ.PoolClones().size(), 2u);
    // Reuse follows the stack: b was uncloned last and comes back first.
    EXPECT_EQ(templ.Clone(), b);
    EXPECT_EQ(templ.Clone(), a);
    // The same object was handed out twice. Reuse raises OnClone again and does not reset the
    // copy's fields, so the count goes on from 1.
    EXPECT_EQ(a->cloned, 2);
}

TEST_F(GenericPrototypeTest, UncloneOnTheTemplateOrTwiceOnACopyChangesNothing) {
    Row& templ = Template();
    // On the template this does nothing and logs nothing that is checked, unlike ReturnToPool in
    // the other kind, which destroys it.
    templ.Unclone();
    EXPECT_EQ(templ.uncloned, 0);
    EXPECT_TRUE(templ.PoolClones().empty());
    Row* a = templ.Clone();
    a->Unclone();
    a->Unclone();
    // The second call finds the copy already pooled and must not add it again.
    EXPECT_EQ(templ.PoolClones().size(), 1u);
}

TEST_F(GenericPrototypeTest, DestroyingTheTemplateDestroysIdleCopies) {
    Row& templ = Template();
    Ref<Row> idle(templ.Clone());
    Ref<Row> used(templ.Clone());
    // Puts one copy on the idle stack, so the two references cover both fates when the template
    // goes.
    idle->Unclone();
    Destroy(&templ.GetGameObject());
    Step();
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_TRUE(used.IsAlive());
}

} // namespace
} // namespace CoreTest
