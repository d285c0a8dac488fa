/*
 * Exercises an event bus that keeps one shared instance per event type, and the listener lists
 * those instances hold. Tests fetch an event with Get, add methods or lambdas, Invoke it and
 * compare the recorded calls. The instances outlive a single test, so tests use event types of
 * their own and remove listeners that point at locals before returning. The last test needs a
 * running engine, since it destroys a component that is listening.
 */
#include "core/EventBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::Core::DesignPatterns;

namespace CoreTest {

// The type itself is the key, so empty classes are enough. FirstRequest and BoundTwice must not be
// used by other tests: theirs expect the first access to find nothing registered.
class FirstRequest : public EventBusAction<> {};
class Twice : public EventBusAction<> {};
class SelfRemoval : public EventBusAction<> {};
class Scored : public EventBusAction<int> {};
class Cleared : public EventBusAction<> {};
class BoundTwice : public EventBusAction<> {};
class Untouched : public EventBusAction<> {};

// A component, unlike Recorder, so the engine can destroy it while it is still registered as a
// listener.
class Listener final : public Component {
    GRAVIK_OBJECT(Listener, Component)
public:
    void OnEvent() { ++calls; }
    int calls = 0;
};

GRAVIK_REGISTER(Listener, "CoreTest.EventBusListener")

namespace {

struct Recorder {
    std::vector<std::string> calls;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void RemoveSelf() {
        calls.push_back("self");
        // Changes the listener list while Invoke is still working through it.
        EventBus::Get<SelfRemoval>().RemoveListener(this, &Recorder::RemoveSelf);
    }
    void Score(int value) { calls.push_back("score " + std::to_string(value)); }
};

TEST(EventBusTest, GetCreatesOnceAndReturnsTheSameInstance) {
    EXPECT_FALSE(EventBus::Hub().Contains(EventBusHub::Key<FirstRequest>()));
    FirstRequest& first = EventBus::Get<FirstRequest>();
    EXPECT_TRUE(EventBus::Hub().Contains(EventBusHub::Key<FirstRequest>()));
    EXPECT_EQ(&EventBus::Get<FirstRequest>(), &first);
    // Pointers to unrelated types can't be compared directly, hence the void pointers.
    EXPECT_NE(static_cast<void*>(&EventBus::Get<Untouched>()), static_cast<void*>(&first));
}

TEST(EventBusTest, ListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    Recorder r;
    auto& event = EventBus::Get<Twice>();
    event.AddListener(&r, &Recorder::A);
    event.AddListener(&r, &Recorder::B);
    event.AddListener(&r, &Recorder::A);
    event.Invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "A"}));
    r.calls.clear();
    event.RemoveListener(&r, &Recorder::A);
    event.Invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"})) << "the last-added occurrence goes";
    event.RemoveAllListener();
}

TEST(EventBusTest, ListenerRemovingItselfLetsTheRestRunAndIsGoneNextTime) {
    Recorder r;
    auto& event = EventBus::Get<SelfRemoval>();
    event.AddListener(&r, &Recorder::A);
    event.AddListener(&r, &Recorder::RemoveSelf);
    event.AddListener(&r, &Recorder::B);
    event.Invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "self", "B"}));
    r.calls.clear();
    event.Invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"}));
    event.RemoveAllListener();
}

TEST(EventBusTest, ArgumentReachesEveryListenerAndRemoveAllEmpties) {
    Recorder r;
    auto& scored = EventBus::Get<Scored>();
    scored.AddListener(&r, &Recorder::Score);
    int sum = 0;
    // A lambda has no object and method to name at removal, so the returned token stands for it.
    auto token = scored.AddListener([&](int v) { sum += v; });
    scored.Invoke(3);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"score 3"}));
    EXPECT_EQ(sum, 3);
    scored.RemoveListener(token);
    scored.RemoveAllListener();
    scored.Invoke(4);
    // Still 3, not 7: the lambda was removed before the second Invoke.
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(scored.ListenerCount(), 0);

    auto& cleared = EventBus::Get<Cleared>();
    cleared.Invoke();                         // no listener: nothing happens
    cleared.RemoveListener(&r, &Recorder::A); // absent: nothing happens
    EXPECT_EQ(cleared.ListenerCount(), 0);
}

TEST(EventBusTest, BindingARegisteredTypeLogsAndKeepsTheInstance) {
    LogCapture log;
    BoundTwice& first = EventBus::Hub().Bind<BoundTwice>();
    EXPECT_EQ(&EventBus::Hub().Bind<BoundTwice>(), &first);
    EXPECT_EQ(log.Count(LogLevel::Error, "EventBusAction already registered for type CoreTest.BoundTwice"),
              1);
    EXPECT_EQ(&EventBus::Get<BoundTwice>(), &first);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "Get finds it without binding again";
}

class OwnerGone : public EventBusAction<> {};

using EventBusEngineTest = Testing::EngineTest;

TEST_F(EventBusEngineTest, DestroyedListenerIsNotCalled) {
    Listener& l = Make().AddComponent<Listener>();
    int alive = 0;
    EventBus::Get<OwnerGone>().AddListener(&l, &Listener::OnEvent);
    EventBus::Get<OwnerGone>().AddListener([&] { ++alive; });
    EventBus::Get<OwnerGone>().Invoke();
    EXPECT_EQ(l.calls, 1);
    Destroy(l.GetGameObject());
    Step();
    // From here l refers to a destroyed object and must not be read. Instead, alive reaching 2
    // shows that Invoke gets past the dead listener to the next one.
    EventBus::Get<OwnerGone>().Invoke();
    EXPECT_EQ(alive, 2);
    EventBus::Get<OwnerGone>().RemoveAllListener();
}

} // namespace
} // namespace CoreTest
