/*
 * Pins down when and in which order component hooks run: recording components write each call to
 * one shared log, which is compared with the expected lines. Waking, enabling and reparenting take
 * effect inside the call, while Start, the updates and deferred destruction need a Step. Tests
 * clear the log again wherever calls from their own setup would get in the way.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using EngineTests::Calls;
using EngineTests::CallsOf;
using Strings = std::vector<std::string>;

namespace EngineTests {

/// Destroys `target` in its first Update.
class Destroyer : public Recorder {
    GRAVIK_OBJECT(Destroyer, Recorder)

public:
    GameObject* target = nullptr;
    void Update() override {
        Recorder::Update();
        if (target) Destroy(target);
        // Forgotten after one use, because the object is gone by the next frame and the raw
        // pointer would dangle.
        target = nullptr;
    }
};

/// Adds a Recorder labelled "Added" to its object in its first Update.
class Adder : public Component {
    GRAVIK_OBJECT(Adder, Component)

public:
    void Update() override {
        if (!added) GetGameObject().AddComponent<Recorder>().label = "Added";
        added = true;
    }
    // Limits the host to one added recorder; otherwise each further Update would add another.
    bool added = false;
};

GRAVIK_REGISTER(Destroyer, "EngineTests.Destroyer")
GRAVIK_REGISTER(Adder, "EngineTests.Adder")

} // namespace EngineTests

namespace {

class LifecycleTest : public Testing::EngineTest {
protected:
    LifecycleTest() { Calls().clear(); }
};

TEST_F(LifecycleTest, AwakeThenOnEnableAtCreationParentFirst) {
    GameObject& parent = Make("Parent");
    parent.AddComponent<EngineTests::Recorder>();
    // The parent's recorder has already woken by now, since components wake as they are added to
    // an active object.
    GameObject& child = Make("Child", &parent.GetTransform());
    child.AddComponent<EngineTests::Recorder>();
    EXPECT_EQ(Calls(), (Strings{"Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, StartOnceBeforeFirstUpdateAndFixedUpdate) {
    GameObject& go = Make("A");
    go.AddComponent<EngineTests::Recorder>();
    Calls().clear();
    // A frame of 0.02 s is long enough for one fixed update, which comes before Update, so Start
    // has to run ahead of both.
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (Strings{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Calls().clear();
    Step(1, 0.02f);
    EXPECT_EQ(CallsOf("Start").size(), 0u);
}

TEST_F(LifecycleTest, UpdatesRunByExecutionOrderThenCreationOrder) {
    // The objects are made in an order that differs from the expected one. Early and Late are
    // placed by their execution orders of -100 and 100, while First and Second tie and keep their
    // order of creation.
    Make("Late").AddComponent<EngineTests::LateRecorder>();
    Make("First").AddComponent<EngineTests::Recorder>();
    Make("Early").AddComponent<EngineTests::EarlyRecorder>();
    Make("Second").AddComponent<EngineTests::Recorder>();
    Step(1, 0.02f);
    Strings expected{"Early", "First", "Second", "Late"};
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
        Strings got;
        // Keeps the part before the dot, so "Early.Update" becomes "Early" and one expected list
        // serves all three hooks.
        for (auto& c : CallsOf(hook)) got.push_back(c.substr(0, c.find('.')));
        EXPECT_EQ(got, expected) << hook;
    }
}

TEST_F(LifecycleTest, DeactivatingASubtreeDisablesChildrenFirstAndReactivatingEnablesParentFirst) {
    GameObject& root = Make("Root");
    root.AddComponent<EngineTests::Recorder>();
    GameObject& mid = Make("Mid", &root.GetTransform());
    mid.AddComponent<EngineTests::Recorder>();
    GameObject& leaf = Make("Leaf", &mid.GetTransform());
    auto& disabled = leaf.AddComponent<EngineTests::Recorder>();
    // Leaf carries two recorders, so this one gets a label to tell their lines apart. The other is
    // disabled and must appear in neither list.
    leaf.AddComponent<EngineTests::EarlyRecorder>().label = "Leaf2";
    disabled.SetEnabled(false);
    Calls().clear();
    root.SetActive(false);
    EXPECT_EQ(Calls(), (Strings{"Leaf2.OnDisable", "Mid.OnDisable", "Root.OnDisable"}));
    // Switching off the root changes only the state the leaf inherits, not its own flag, which is
    // why reactivating the root is enough to bring it back.
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    Calls().clear();
    root.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Root.OnEnable", "Mid.OnEnable", "Leaf2.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
    GameObject& go = GameObject::CreateInactive("Sleeper");
    auto& r = go.AddComponent<EngineTests::Recorder>();
    Step();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(r.IsAwake());
    // Awake and OnEnable run inside this call, though a frame has passed since the component was
    // added. Start still waits for the next Step.
    go.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Sleeper.Awake", "Sleeper.OnEnable"}));
    Step(1, 0.01f);
    EXPECT_EQ(CallsOf("Start").size(), 1u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAfterOnDisableChildrenFirst) {
    GameObject& root = Make("Root");
    // Late recorders take their turn after Killer, so both objects are already marked for
    // destruction when their own Update would be due.
    root.AddComponent<EngineTests::LateRecorder>();
    Make("Child", &root.GetTransform()).AddComponent<EngineTests::LateRecorder>();
    Make("Killer").AddComponent<EngineTests::Destroyer>().target = &root;
    Ref<GameObject> ref(root);
    Step(1, 0.01f);
    EXPECT_FALSE(ref);
    // Making the three objects has logged at least six lines, so going back four from the end
    // stays inside the log.
    Strings tail(Calls().end() - 4, Calls().end());
    EXPECT_EQ(tail, (Strings{"Child.OnDisable", "Root.OnDisable", "Child.OnDestroy", "Root.OnDestroy"}));
    // Once destroyed, the doomed objects get no further per-frame hooks in that
    // frame.
    EXPECT_EQ(CallsOf("LateUpdate"), (Strings{"Killer.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    Make("Host").AddComponent<EngineTests::Adder>();
    Step(1, 0.01f);
    // It wakes inside AddComponent, before the label is set.
    EXPECT_EQ(Calls(), (Strings{"Host.Awake", "Host.OnEnable"}));
    Calls().clear();
    // Together with the frame before, this makes 0.02 s, enough for one fixed update. Start comes
    // first here too, although the recorder woke a frame earlier.
    Step(1, 0.01f);
    EXPECT_EQ(Calls(), (Strings{"Added.Start", "Added.FixedUpdate", "Added.Update", "Added.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourKeepsStateAndSkipsUpdates) {
    GameObject& go = Make("A");
    auto& r = go.AddComponent<EngineTests::Recorder>();
    Step(1, 0.01f);
    r.SetEnabled(false);
    Calls().clear();
    Step(1, 0.01f);
    EXPECT_EQ(Calls(), (Strings{}));
    r.SetEnabled(true);
    // No Start appears because it already ran in the first frame, and enabling a behaviour again
    // does not repeat it. This third frame of 0.01 s is too short to complete another fixed
    // update.
    Step(1, 0.01f);
    EXPECT_EQ(Calls(), (Strings{"A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateOfComponentRunsHooksAtOnce) {
    GameObject& go = Make("A");
    auto& r = go.AddComponent<EngineTests::Recorder>();
    Calls().clear();
    // Unlike Destroy, this needs no Step, and r must not be used afterwards.
    DestroyImmediate(&r);
    EXPECT_EQ(Calls(), (Strings{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(go.GetComponent<EngineTests::Recorder>(), nullptr);
    // Runs a frame with the component gone, so a stale entry in an update list would show.
    Step();
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject& off = Make("Off");
    off.SetActive(false);
    GameObject& go = Make("A");
    go.AddComponent<EngineTests::Recorder>();
    Calls().clear();
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_EQ(Calls(), (Strings{"A.OnDisable"}));
    go.GetTransform().SetParent(nullptr);
    // The log was not cleared in between, so it still begins with the OnDisable from the first
    // move. No second Awake appears, since waking happens once.
    EXPECT_EQ(Calls(), (Strings{"A.OnDisable", "A.OnEnable"}));
}

} // namespace
