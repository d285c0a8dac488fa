/*
 * Runs one set of behavioural tests against two copies of a state machine, each driven by its own
 * tick source component. A machine takes an owner and an initial state, then calls the owner's
 * declared methods named after the state with a suffix such as _Start or _Update. Owners write
 * these calls into string logs, and the tests compare the order and the state and time seen at
 * each call. Many tests clear the log after setup, so that the expected lists hold only what the
 * step under test caused.
 */
#include "core/StateMachineLite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace CoreTest {
// Idle is the zero value, which PreviousState reports before any change. Silent has a name but no
// methods, so entering it must call nothing.
enum class Phase { Idle = 0, Play = 1, Nested = 2, Done = 3, Silent = 4 };
}
// Log prints states through these names, which is why the expected strings read state=Play and not
// a number.
GRAVIK_ENUM_NAMES(CoreTest::Phase, {CoreTest::Phase::Idle, "Idle"}, {CoreTest::Phase::Play, "Play"},
                  {CoreTest::Phase::Nested, "Nested"}, {CoreTest::Phase::Done, "Done"},
                  {CoreTest::Phase::Silent, "Silent"});

namespace CoreTest {

/// Logs every call with the state and elapsed time the machine reports at that moment.
template <class Machine> struct PhaseOwner {
    // This stays null while the first machine is being constructed, because the assignment happens
    // after the constructor returns. The initial Start method already runs in that window.
    std::unique_ptr<Machine> machine;
    std::vector<std::string> calls;

    void Log(const char* what) {
        // The null checks cover a call made during construction, which is logged as Idle with time
        // 0. Three decimals make the times comparable as text: one frame of 1/60 s prints as
        // 0.017.
        calls.push_back(fmt::format("{} state={} elapsed={:.3f}", what,
                                    EnumToString(machine ? machine->State() : Phase::Idle),
                                    machine ? machine->ElapsedTimeInState() : 0.0f));
    }
    // Logs only its name, since it runs as an initial Start, when there is no machine to ask yet.
    void Idle_Start() { calls.push_back("Idle_Start"); }
    void Idle_Update() { Log("Idle_Update"); }
    void Idle_End() { Log("Idle_End"); }
    void Play_Start() { Log("Play_Start"); }
    void Play_Update() { Log("Play_Update"); }
    void Play_FixedUpdate() { Log("Play_FixedUpdate"); }
    void Play_LateUpdate() { Log("Play_LateUpdate"); }
    void Play_End() { Log("Play_End"); }
    void Nested_Start() {
        Log("Nested_Start");
        // Changes state from within a Start method. The entry after it shows what the outer call
        // sees once the inner change has finished.
        machine->SetState(Phase::Done);
        Log("Nested_Start returns");
    }
    void Nested_End() { Log("Nested_End"); }
    void Done_Start() { Log("Done_Start"); }
    // Not a state method: the name lacks a suffix.
    void Done() { Log("Done"); }

    // The machine knows only the methods listed here, so a new state method has to be added to
    // this list to be called.
    static void DeclareStateMethods(NimbKit::StateMethods<PhaseOwner>& m) {
        GRAVIK_STATE_METHOD(m, PhaseOwner, Idle_Start);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Idle_Update);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Idle_End);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_Start);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_Update);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_FixedUpdate);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_LateUpdate);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_End);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Nested_Start);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Nested_End);
        GRAVIK_STATE_METHOD(m, PhaseOwner, Done_Start);
        // Declared deliberately along with the others, so that a test can show that a name without
        // a suffix is never called for the state Done.
        GRAVIK_STATE_METHOD(m, PhaseOwner, Done);
    }
};

/// An ordinary component that logs its Update into a shared list, and may own a machine.
class TickWitness final : public Component {
    GRAVIK_OBJECT(TickWitness, Component)
public:
    void Update() override {
        if (log) log->push_back("component Update");
    }
    void Play_Start() {
        if (log) log->push_back("witness Play_Start");
    }
    void Play_Update() {
        if (log) log->push_back("witness Play_Update");
    }
    static void DeclareStateMethods(NimbKit::StateMethods<TickWitness>& m) {
        GRAVIK_STATE_METHOD(m, TickWitness, Play_Start);
        GRAVIK_STATE_METHOD(m, TickWitness, Play_Update);
    }
    // Points to a list owned by the test. While it is null the calls go unrecorded, and one test
    // uses this to leave out the initial Start.
    std::vector<std::string>* log = nullptr;
};
GRAVIK_REGISTER(TickWitness, "CoreTest.TickWitness")

/// Owns a machine of copy `Machine` over Phase and throws it away when it is disabled, as pooled
/// gameplay objects reset their state when they are put back.
template <class Machine> class ResettingOwner final : public Component {
public:
    // Each enabling builds a new machine that starts in Play again, so no state carries over from
    // before. Adding the component to an active object already runs this, which means the machine
    // exists before the test sets log and name.
    void OnEnable() override { machine = std::make_unique<Machine>(this, Phase::Play); }
    void OnDisable() override { machine.reset(); }
    void Play_Update() {
        // The entry is written before the callback runs, so the log shows this tick even when the
        // callback changes which owners are active.
        if (log) log->push_back(name + " Play_Update");
        if (onUpdate) onUpdate();
    }
    static void DeclareStateMethods(NimbKit::StateMethods<ResettingOwner>& m) {
        GRAVIK_STATE_METHOD(m, ResettingOwner, Play_Update);
    }

    std::unique_ptr<Machine> machine;
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Runs in the middle of a tick, which lets a test free or create another owner's machine while
    // the tick source is still calling its subscribers.
    std::function<void()> onUpdate;
};

namespace {

// Pairs a machine type with the component that ticks it, so that a test can name either one
// through its type parameter.
struct ToolKitCopy {
    using Machine = BrelkTools::Core::DesignPatterns::StateMachineLite<Phase>;
    using Source = BrelkTools::Core::DesignPatterns::Helpers::StateMachineUpdater;
};
struct FrameworkCopy {
    using Machine = NimbKit::DesignPatterns::StateMachineLite<Phase>;
    using Source = NimbKit::FrameLoop;
};

template <class Copy> class StateMachineLiteTest : public Testing::EngineTest {
protected:
    using Owner = PhaseOwner<typename Copy::Machine>;
    // The new machine is fully constructed, including its initial Start, before it replaces the
    // one held by the owner.
    void Build(Phase initial) { owner.machine = std::make_unique<typename Copy::Machine>(&owner, initial); }
    Owner owner;
};
using Copies = ::testing::Types<ToolKitCopy, FrameworkCopy>;
class CopyNames {
public:
    // The index argument is not needed, because the type alone decides the readable suffix of the
    // test names.
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, ToolKitCopy> ? "ToolKit" : "Framework";
    }
};
TYPED_TEST_SUITE(StateMachineLiteTest, Copies, CopyNames);

constexpr float frame = 1.0f / 60.0f;

TYPED_TEST(StateMachineLiteTest, InitialStartRunsInsideConstructionAndTheTickSourceIsMadeWhenMissing) {
    // The tick source is absent at first, so finding it after Build shows that constructing a
    // machine created it.
    EXPECT_EQ(TypeParam::Source::Instance(), nullptr);
    this->Build(Phase::Idle);
    EXPECT_EQ(this->owner.calls, (std::vector<std::string>{"Idle_Start"}));
    auto* source = TypeParam::Source::Instance();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetGameObject().GetScene(), &this->GetEngine().Scenes().PersistentScene());
    EXPECT_EQ(this->owner.machine->PreviousState(), Phase::Idle) << "the zero value before any change";
}

TYPED_TEST(StateMachineLiteTest, StateChangeOrderAndWhatEndSees) {
    this->Build(Phase::Idle);
    // Three frames of 1/60 s put 0.050 s on the state's clock, the value that Idle_End is expected
    // to report.
    this->Step(3, frame);
    this->owner.calls.clear();
    this->owner.machine->SetState(Phase::Play);
    // The order inside a change is visible here: the state is switched first, then End runs with
    // the old elapsed time, then the clock is reset and Start runs. An End method therefore sees
    // the state being entered, not the one being left.
    EXPECT_EQ(this->owner.calls, (std::vector<std::string>{"Idle_End state=Play elapsed=0.050",
                                                           "Play_Start state=Play elapsed=0.000"}));
    EXPECT_EQ(this->owner.machine->PreviousState(), Phase::Idle);
    this->owner.calls.clear();
    this->Step(1, frame);
    // LateUpdate is the last call of the frame, and by then the clock has advanced by that one
    // frame.
    EXPECT_EQ(this->owner.calls.back(), "Play_LateUpdate state=Play elapsed=0.017");
}

TYPED_TEST(StateMachineLiteTest, SettingTheCurrentStateDoesNothing) {
    this->Build(Phase::Play);
    this->Step(2, frame);
    this->owner.calls.clear();
    this->owner.machine->SetState(Phase::Play);
    EXPECT_TRUE(this->owner.calls.empty());
    // The clock still shows two frames, about 0.033 s, so setting the same state does not restart
    // it.
    EXPECT_NEAR(this->owner.machine->ElapsedTimeInState(), 2 * frame, 1e-5);
}

TYPED_TEST(StateMachineLiteTest, TicksFollowFramesAndPhysicsSteps) {
    this->Build(Phase::Play);
    this->owner.calls.clear();
    this->Step(6, frame); // 0.1 s: five physics steps of 0.02 s
    int updates = 0, fixed = 0, late = 0;
    for (auto& c : this->owner.calls) {
        // Each comparison yields a bool that adds 0 or 1. The three prefixes are distinct, so no
        // entry is counted twice.
        updates += c.starts_with("Play_Update");
        fixed += c.starts_with("Play_FixedUpdate");
        late += c.starts_with("Play_LateUpdate");
    }
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(late, 6);
    // Compared with the engine's own count because the sum of six float frames may fall just short
    // of or just past 0.1 s, which decides whether the last physics step runs.
    EXPECT_EQ(fixed, static_cast<int>(this->GetEngine().TimeData().fixedStepCount));
}

TYPED_TEST(StateMachineLiteTest, StateWithOnlyAStartIsCalledOnceAndUnnamedStatesAreValid) {
    this->Build(Phase::Idle);
    this->owner.machine->SetState(Phase::Done);
    // Clears the entries for Idle and for Done_Start, so anything left after the frames could come
    // only from a tick.
    this->owner.calls.clear();
    this->Step(3, frame);
    EXPECT_TRUE(this->owner.calls.empty()) << "Done has no tick methods; Done() is not one";
    this->owner.machine->SetState(Phase::Silent);
    // The enum has int as its underlying type, so 42 is a legal value although no enumerator has
    // it. The machine must store it and simply find no methods.
    this->owner.machine->SetState(static_cast<Phase>(42));
    this->Step(1, frame);
    EXPECT_EQ(this->owner.machine->State(), static_cast<Phase>(42));
    EXPECT_TRUE(this->owner.calls.empty());
}

TYPED_TEST(StateMachineLiteTest, ChangeInsideStartCompletesBeforeTheOuterChangeReturns) {
    this->Build(Phase::Idle);
    this->owner.calls.clear();
    this->owner.machine->SetState(Phase::Nested);
    // The inner change runs completely while Nested_Start is still on the stack: Nested_End, then
    // Done_Start, then the rest of Nested_Start, which already sees Done. When the outer call
    // returns, it must not set the state back to Nested.
    EXPECT_EQ(this->owner.calls, (std::vector<std::string>{"Idle_End state=Nested elapsed=0.000",
                                                           "Nested_Start state=Nested elapsed=0.000",
                                                           "Nested_End state=Done elapsed=0.000",
                                                           "Done_Start state=Done elapsed=0.000",
                                                           "Nested_Start returns state=Done elapsed=0.000"}));
    // The inner change was the last one, so the previous state is Nested and not Idle.
    EXPECT_EQ(this->owner.machine->PreviousState(), Phase::Nested);
}

TYPED_TEST(StateMachineLiteTest, DestroyAndDestructionStopTheTicks) {
    this->Build(Phase::Play);
    this->owner.machine->Destroy();
    // Called twice because a repeated Destroy has to be harmless.
    this->owner.machine->Destroy();
    this->owner.calls.clear();
    this->Step(2, frame);
    EXPECT_TRUE(this->owner.calls.empty());
    this->Build(Phase::Play);
    this->owner.machine.reset();
    this->Step(2, frame); // nothing left subscribed to call into the freed machine
    // The single entry is the Play_Start from building the second machine; the two frames add
    // nothing after it is freed.
    EXPECT_EQ(this->owner.calls.size(), 1u);
}

TYPED_TEST(StateMachineLiteTest, MachineTicksBeforeOrdinaryComponentsAndDiesWithItsOwner) {
    std::vector<std::string> log;
    GameObject& go = this->Make("Owner");
    TickWitness& witness = go.AddComponent<TickWitness>();
    // Set before the machine is built, so the initial Start is recorded too.
    witness.log = &log;
    auto machine = std::make_unique<typename TypeParam::Machine>(&witness, Phase::Play);
    this->Step(1, frame);
    // The machine's Update comes before the component's own Update within the same frame, although
    // the component was added first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"witness Play_Start", "witness Play_Update", "component Update"}));
    log.clear();
    Destroy(go);
    // The machine is held by the test and outlives its owner. What this frame logs is discarded,
    // because only the frames after the removal are of interest.
    this->Step(1, frame); // destroyed at the end of this frame
    log.clear();
    this->Step(2, frame);
    EXPECT_TRUE(log.empty()) << "callbacks bound to a destroyed owner are dropped";
}

TYPED_TEST(StateMachineLiteTest, AMachineFreedByAnotherMachinesTickIsNotCalled) {
    using Owner = ResettingOwner<typename TypeParam::Machine>;
    std::vector<std::string> log;
    GameObject& first = this->Make("First");
    GameObject& second = this->Make("Second");
    Owner& m1 = first.AddComponent<Owner>();
    m1.log = &log;
    m1.name = "M1";
    Owner& m2 = second.AddComponent<Owner>();
    m2.log = &log;
    m2.name = "M2";
    // M1 ticks first (it subscribed first) and puts M2's object away: M2's machine is freed
    // in the middle of the tick publish.
    m1.onUpdate = [&] { second.SetActive(false); };
    // M2 was subscribed when this tick began, so the publish has to notice that it was removed and
    // must not call into the freed machine.
    this->Step(1, frame);
    EXPECT_EQ(log, (std::vector<std::string>{"M1 Play_Update"}));
    EXPECT_EQ(m2.machine, nullptr);

    // Taken out again and brought back: the new machine ticks from the next publish on.
    m1.onUpdate = [&] { second.SetActive(true); };
    log.clear();
    this->Step(1, frame);
    // Enabling M2 creates and subscribes its machine during the publish, but that machine is left
    // out until the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"M1 Play_Update"})) << "added during the publish";
    // The callback is emptied so that the next frame changes nothing and only the subscriptions
    // decide who ticks.
    m1.onUpdate = {};
    log.clear();
    this->Step(1, frame);
    EXPECT_EQ(log, (std::vector<std::string>{"M1 Play_Update", "M2 Play_Update"}));
}

TYPED_TEST(StateMachineLiteTest, MachineTicksWhileItsOwnerIsInactiveAndStopsWhenItIsDestroyed) {
    std::vector<std::string> log;
    GameObject& go = this->Make("Owner");
    TickWitness& witness = go.AddComponent<TickWitness>();
    // The witness has no log yet, so its Play_Start leaves no entry and the list below holds ticks
    // only.
    auto machine = std::make_unique<typename TypeParam::Machine>(&witness, Phase::Play);
    witness.log = &log;
    go.SetActive(false);
    this->Step(2, frame);
    // The component's own Update is missing because its object is inactive, while the machine goes
    // on ticking, once for each of the two frames.
    EXPECT_EQ(log, (std::vector<std::string>{"witness Play_Update", "witness Play_Update"}));
    log.clear();
    // Made active again first, so that the silence below comes from the destruction and not from
    // an inactive object.
    go.SetActive(true);
    Destroy(go);
    // The object is still in memory during this frame, so the machine must be held back by its
    // owner's destroying state and not by the owner being gone.
    this->Step(1, frame);
    EXPECT_TRUE(log.empty()) << "an owner being destroyed is not ticked, even before the sweep";
}

} // namespace
} // namespace CoreTest
