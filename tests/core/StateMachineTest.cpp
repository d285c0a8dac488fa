/*
 * Checks a state machine whose states are components on the same object, and a lighter form driven
 * by an enum. The logging states write their lifecycle calls into the log of the machine they
 * belong to, so a test can compare one ordered list covering starts, ends and ticks. The fixture
 * builds the door object asleep and then wakes it, because the machine picks up its states on
 * waking.
 */
#include "core/StateMachine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/StateMachineLite.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
namespace Brelk = BrelkTools::Core::DesignPatterns;

namespace CoreTest {

class DoorMachine final : public Brelk::StateMachine<DoorMachine> {
    GRAVIK_OBJECT(DoorMachine, Brelk::StateMachine<DoorMachine>)
public:
    std::vector<std::string> log;
};
GRAVIK_REGISTER(DoorMachine, "CoreTest.DoorMachine")

template <class Self> class LoggedState : public Brelk::State<DoorMachine> {
public:
    void Note(const char* what) {
        // A state that has no machine yet writes nothing, so the hooks can run before the state is
        // gathered.
        if (DoorMachine* m = Context()) m->log.push_back(std::string(Self::StaticType().name) + " " + what);
    }
    void StartState() override {
        State::StartState();
        Note("Start");
    }
    void UpdateState() override { Note("Update"); }
    void FixedUpdateState() override { Note("FixedUpdate"); }
    void LateUpdateState() override { Note("LateUpdate"); }
    void EndState() override {
        State::EndState();
        Note("End");
    }
};

class Open final : public LoggedState<Open> {
    GRAVIK_OBJECT(Open, LoggedState<Open>)
};
GRAVIK_REGISTER(Open, "CoreTest.Open")
class Closed final : public LoggedState<Closed> {
    GRAVIK_OBJECT(Closed, LoggedState<Closed>)
};
GRAVIK_REGISTER(Closed, "CoreTest.Closed")

enum class Light { Off = 0, On = 1 };
} // namespace CoreTest
GRAVIK_ENUM_NAMES(CoreTest::Light, {CoreTest::Light::Off, "Off"}, {CoreTest::Light::On, "On"});

namespace CoreTest {
class Lamp;
using LampMachine = NimbKit::DesignPatterns::StateMachineLiteBehaviour<Lamp, Light>;
class Lamp final : public LampMachine {
    GRAVIK_OBJECT(Lamp, LampMachine)
public:
    Light InitialState() override { return Light::On; }
    void On_Start() { ++onStarts; }
    // Binds the method to its enum value: entering On calls On_Start, while Off has no method
    // bound and is entered silently.
    static void DeclareStateMethods(NimbKit::StateMethods<Lamp>& m) {
        GRAVIK_STATE_METHOD(m, Lamp, On_Start);
    }
    int onStarts = 0;
};
GRAVIK_REGISTER(Lamp, "CoreTest.Lamp")

namespace {

class StateMachineTest : public Testing::EngineTest {
protected:
    StateMachineTest() {
        // The object stays inactive until all three components exist; waking the machine earlier
        // would let it gather states before they were added.
        GameObject& go = GameObject::CreateInactive("Door");
        open = &go.AddComponent<Open>();
        closed = &go.AddComponent<Closed>();
        machine = &go.AddComponent<DoorMachine>();
        go.SetActive(true);
    }
    DoorMachine* machine;
    Open* open;
    Closed* closed;
};

TEST_F(StateMachineTest, WakingGathersTheStatesOfItsObject) {
    ASSERT_EQ(machine->States().size(), 2u);
    EXPECT_EQ(open->Context(), machine);
    EXPECT_EQ(machine->GetState<Closed>(), closed);
    EXPECT_EQ(machine->CurrentState(), nullptr);
}

TEST_F(StateMachineTest, SwitchEndsTheOldStartsTheNewAndForwardsTicks) {
    machine->SwitchToState<Open>();
    EXPECT_TRUE(open->Activate());
    // Open is already current, so this must not log a second End and Start pair.
    machine->SwitchToState(open); // current: nothing
    closed->EnableState();
    EXPECT_EQ(machine->log, (std::vector<std::string>{"Open Start", "Open End", "Closed Start"}));
    // Activate reports whether the state is current and does not switch to it; the ticks below
    // still reach Closed.
    EXPECT_FALSE(open->Activate());
    machine->log.clear();
    Step(1, 0.02f);
    EXPECT_EQ(machine->log,
              (std::vector<std::string>{"Closed FixedUpdate", "Closed Update", "Closed LateUpdate"}));
    machine->log.clear();
    // Disabling the current state leaves the machine with none, so the following step adds no tick
    // after "Closed End".
    closed->DisableState();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    Step();
    EXPECT_EQ(machine->log, (std::vector<std::string>{"Closed End"}));
}

TEST_F(StateMachineTest, RemovedStatesAreNoLongerFoundByType) {
    machine->RemoveState(*open);
    machine->SwitchToState<Open>();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    machine->AddState(*open);
    // Adding the same state twice keeps one entry: Closed plus Open gives 2, not 3.
    machine->AddState(*open);
    EXPECT_EQ(machine->States().size(), 2u);
}

using StateMachineLiteBehaviourTest = Testing::EngineTest;

TEST_F(StateMachineLiteBehaviourTest, ComponentFormEntersItsInitialStateWhenItWakes) {
    Lamp& lamp = Make().AddComponent<Lamp>();
    // Waking alone enters On, without a call to SetState.
    EXPECT_EQ(lamp.onStarts, 1);
    lamp.SetState(Light::Off);
    lamp.SetState(Light::On);
    EXPECT_EQ(lamp.onStarts, 2);
    Step(2, 0.1f);
    // The time counts from the latest entry into On: two steps of 0.1 s give 0.2 s.
    EXPECT_NEAR(lamp.ElapsedTimeInState(), 0.2f, 1e-5);
}

} // namespace
} // namespace CoreTest
