#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace EngineTests {

/// Listener whose calls land in a shared log.
class Listener : public Component {
    GRAVIK_OBJECT(Listener, Component)

public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<int>* event = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void RemoveSelf(int v) {
        log->push_back(name + "-remove" + std::to_string(v));
        event->Remove(this, &Listener::RemoveSelf);
    }
    void AddOther(int v) {
        log->push_back(name + "-add" + std::to_string(v));
        event->Add(this, &Listener::OnValue);
    }
};
GRAVIK_REGISTER(Listener, "EngineTests.Listener")

} // namespace EngineTests

namespace {
using EngineTests::Listener;

class EventTest : public Testing::EngineTest {
protected:
    Listener& Make(const std::string& n) {
        auto& l = Testing::EngineTest::Make(n).AddComponent<Listener>();
        l.log = &log;
        l.name = n;
        l.event = &event;
        return l;
    }
    std::vector<std::string> log;
    Event<int> event;
};

TEST_F(EventTest, KeepsOrderAllowsDuplicatesAndRemovesTheLastOccurrence) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
    log.clear();
    event.Remove(&a, &Listener::OnValue);
    event.Remove(&b, &Listener::RemoveSelf); // absent: nothing happens
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST_F(EventTest, ChangesDuringAnInvokeTakeEffectFromTheNextOne) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&a, &Listener::RemoveSelf);
    event.Add(&b, &Listener::AddOther);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a-remove1", "b-add1", "a1"}));
    log.clear();
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b-add2", "a2", "b2"}));
}

TEST_F(EventTest, DestroyedTargetsAndOwnersAreNeverCalledAgain) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&a, &Listener::OnValue);
    int lambdaCalls = 0;
    event.Add([&](int) { ++lambdaCalls; }, &b);
    auto token = event.Add([&](int v) { log.push_back("free" + std::to_string(v)); });
    Destroy(a.GetGameObject());
    Destroy(b.GetGameObject());
    Step();
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"free3"}));
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(event.Count(), 1) << "dead entries are dropped";
    event.Remove(token);
    EXPECT_TRUE(event.Empty());
}

} // namespace
