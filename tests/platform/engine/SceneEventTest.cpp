/*
 * Checks events whose calls are stored as data: a target, a method name and perhaps a fixed
 * argument. Methods are registered by type, name and argument list in a table that lasts for the
 * whole process, and SceneMethods::Call picks an entry from it. Invoking a SceneEvent runs its
 * stored calls through such names and then the listeners added in code. Switch serves as both the
 * holder of the event and a target, and records what reached it.
 */
#include "platform/engine/SceneEvent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace SceneEventTests {

/// Holds a bindable event and counts the calls made on it by name.
class Switch final : public Behaviour {
    GRAVIK_OBJECT(Switch, Behaviour)

public:
    SceneEvent<bool> onSwitch;
    int pings = 0;
    std::vector<bool> values;
    // The base class's fields are visited first, then the event. `pings` and `values` are not
    // visited, as they only record what the tests did.
    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("onSwitch", onSwitch);
    }
};
GRAVIK_REGISTER(Switch, "SceneEventTests.Switch")

const bool registered = [] {
    // Runs while the program's static objects are set up, so the methods are known before the
    // first test starts.
    SceneMethods::Register<Switch>("Ping", [](Switch& s) { ++s.pings; });
    SceneMethods::Register<Switch, bool>("Take", [](Switch& s, bool v) { s.values.push_back(v); });
    // One name, three argument lists.
    SceneMethods::Register<Switch>("Set", [](Switch& s) { s.values.push_back(true); });
    // Adds its argument to `pings`, while the other two lists add to `values`, so a test can tell
    // which one ran.
    SceneMethods::Register<Switch, int>("Set", [](Switch& s, int n) { s.pings += n; });
    SceneMethods::Register<Switch, std::string>(
        "Set", [](Switch& s, const std::string& t) { s.values.push_back(t == "yes"); });
    return true;
}();

} // namespace SceneEventTests

namespace {
using SceneEventTests::Switch;
using Testing::EngineTest;

TEST_F(EngineTest, OneMethodNameMayTakeSeveralArgumentLists) {
    auto& s = Make("Switch").AddComponent<Switch>();
    EXPECT_TRUE(SceneMethods::Call(s, "Set", 3));
    EXPECT_EQ(s.pings, 3);
    EXPECT_TRUE(SceneMethods::Call(s, "Set", std::string("no")));
    EXPECT_TRUE(SceneMethods::Call(s, "Set"));
    EXPECT_EQ(s.values, (std::vector<bool>{false, true}));
    // A float is not converted to fit the int list. The call falls back to the list without
    // arguments, which adds a third value.
    EXPECT_TRUE(SceneMethods::Call(s, "Set", 2.5f)) << "no float list: the one taking nothing";
    EXPECT_EQ(s.values.size(), 3u);
    // "Take" is registered for bool alone, and an int is not converted to one.
    EXPECT_FALSE(SceneMethods::Call(s, "Take", 1)) << "no list matches and none takes nothing";
    // Registering the same list again replaces it.
    SceneMethods::Register<Switch, int>("Set", [](Switch& t, int n) { t.pings -= n; });
    // The replacement subtracts: 3 - 1 = 2. Had the old entry run as well, the result would be 3.
    EXPECT_TRUE(SceneMethods::Call(s, "Set", 1));
    EXPECT_EQ(s.pings, 2);
    // Puts the adding version back, since the table outlives this test and others use the same
    // type.
    SceneMethods::Register<Switch, int>("Set", [](Switch& t, int n) { t.pings += n; });
}

TEST_F(EngineTest, SceneEventCallsBoundMethodsThenCodeListeners) {
    GameObject& go = Make("Switch");
    GameObject& lamp = Make("Lamp");
    auto& s = go.AddComponent<Switch>();
    // One call that ignores the event's value, one that takes it, and one on a GameObject instead
    // of a component.
    s.onSwitch.calls = {{&s, "Ping"}, {&s, "Take"}, {&lamp, "SetActive"}};
    std::vector<std::string> order;
    s.onSwitch.Add([&](bool v) { order.push_back(v ? "code true" : "code false"); });
    s.onSwitch.Invoke(false);
    EXPECT_EQ(s.pings, 1) << "a method without arguments takes none";
    EXPECT_EQ(s.values, std::vector<bool>{false});
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_EQ(order, std::vector<std::string>{"code false"});

    LogCapture log;
    s.onSwitch.calls.push_back({&s, "Missing"});
    // A call with no target is passed over: `pings` rises from 1 to 2 through the first stored
    // call alone.
    s.onSwitch.calls.push_back({nullptr, "Ping"});
    s.onSwitch.Invoke(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no method 'Missing'"), 1);
    EXPECT_EQ(s.pings, 2);
    EXPECT_TRUE(lamp.ActiveSelf());

    GameObject& copy = Instantiate(go);
    auto& copied = *copy.GetComponent<Switch>();
    // Three good calls and the two bad ones: stored calls are copied as they stand, without
    // checking that they work.
    EXPECT_EQ(copied.onSwitch.calls.size(), 5u);
    EXPECT_EQ(copied.onSwitch.calls[0].target.Get(), &copied)
        << "references inside the copy point to the copy";
    EXPECT_EQ(copied.onSwitch.Listeners().Count(), 0) << "code listeners are not copied";

    SceneEvent<> click;
    // The event passes no value, so SetActive gets the one stored in the call, here false.
    SceneCall show{&lamp, "SetActive"};
    show.argument = SceneArgument::Bool;
    show.boolValue = false;
    click.calls.push_back(show);
    click.Invoke();
    EXPECT_FALSE(lamp.ActiveSelf()) << "a fixed argument for an event without arguments";
}
} // namespace
