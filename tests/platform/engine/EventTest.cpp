/*
 * Pins down how Event behaves when listeners are added, removed or destroyed, above all while an
 * Invoke is running. Listeners write to a shared log, so one comparison checks both who was called
 * and in what order. The rules that emerge are that a removal takes effect at once, even in the
 * running invoke, while an addition waits for the next one. Listeners may have an owner: a
 * destroyed owner silences them for good, and one out of play silences only those added with the
 * InPlay rule.
 */
#include "platform/engine/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace EngineTests {

/// Listener whose calls land in a shared log.
class Listener : public Component {
    GRAVIK_OBJECT(Listener, Component)

public:
    // Set by the fixture's Make or by the test; the methods below use `log` and `event` without a
    // null check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<int>* event = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    // Logs first and then removes its own entry while that entry is being called.
    void RemoveSelf(int v) {
        log->push_back(name + "-remove" + std::to_string(v));
        event->Remove(this, &Listener::RemoveSelf);
    }
    // Adds this same listener's OnValue, so each call leaves one more entry in the event.
    void AddOther(int v) {
        log->push_back(name + "-add" + std::to_string(v));
        event->Add(this, &Listener::OnValue);
    }
};
GRAVIK_REGISTER(Listener, "EngineTests.Listener")

/// A switchable listener.
class SwitchableListener : public Behaviour {
    GRAVIK_OBJECT(SwitchableListener, Behaviour)

public:
    // Counts calls instead of logging them. The Behaviour base provides the enabled switch that
    // the InPlay test needs.
    int calls = 0;
    void OnValue(int) { ++calls; }
};
GRAVIK_REGISTER(SwitchableListener, "EngineTests.SwitchableListener")

} // namespace EngineTests

namespace {
using EngineTests::Listener;

class EventTest : public Testing::EngineTest {
protected:
    // Hides the base Make, which returns a GameObject, and is therefore called below with its full
    // name where a bare object is wanted.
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
    // The entries were a, b, a; the last match goes, leaving a, b. Had the first gone, the log
    // would read b2, a2.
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
    // Entry a.RemoveSelf is gone, but the entries after it still run, none skipped or called
    // twice. The OnValue that b added is not called yet.
    EXPECT_EQ(log, (std::vector<std::string>{"a-remove1", "b-add1", "a1"}));
    log.clear();
    event.Invoke(2);
    // The list is now b.AddOther, a.OnValue, b.OnValue. This invoke adds another b.OnValue, which
    // again has to wait.
    EXPECT_EQ(log, (std::vector<std::string>{"b-add2", "a2", "b2"}));
}

TEST_F(EventTest, DestroyedTargetsAndOwnersAreNeverCalledAgain) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&a, &Listener::OnValue);
    int lambdaCalls = 0;
    // The second argument makes b the owner, so the lambda goes silent with b even though it never
    // uses it.
    event.Add([&](int) { ++lambdaCalls; }, &b);
    // With no owner, this listener stays until it is removed by its token.
    auto token = event.Add([&](int v) { log.push_back("free" + std::to_string(v)); });
    Destroy(a.GetGameObject());
    Destroy(b.GetGameObject());
    // Destroy only marks the objects; the step sweeps them away.
    Step();
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"free3"}));
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(event.Count(), 1) << "dead entries are dropped";
    event.Remove(token);
    EXPECT_TRUE(event.Empty());
}

/// Something a listener captured and that its remover frees: reading it after the free is what
/// the address sanitizer reports.
struct Captured {
    // Points at the test's log, which outlives this object.
    std::vector<std::string>* log;
    std::string name;
    void Note() { log->push_back(name); }
};

/// One way of taking a listener out while the event runs.
struct Removal {
    const char* name;
    // Adds the victim (whose callable reads `*victim`) and returns how to remove it.
    std::function<std::function<void()>(Event<int>&, std::unique_ptr<Captured>&, GameObject&)> arm;
};

// Runs the same scenario once for each Removal, so a new way of removing a listener needs only
// another entry in the list below.
class EventRemovalTest : public Testing::EngineTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(EventRemovalTest, ListenerRemovedByAnEarlierOneIsNotCalledInThatInvoke) {
    std::vector<std::string> log;
    Event<int> event;
    GameObject& holder = Make("Holder");
    auto victim = std::make_unique<Captured>(Captured{&log, "victim"});
    // Filled in after the remover is added: the remover has to stand before the victim in the
    // list, but the way to remove the victim is known only once it has been added.
    std::function<void()> removeVictim;
    event.Add([&](int) {
        log.push_back("remover");
        removeVictim();
        victim.reset(); // what the victim captured is gone now
    });
    // Adds the victim between the remover and the "after" listener, which shows that the invoke
    // carries on past the removed entry.
    removeVictim = GetParam().arm(event, victim, holder);
    event.Add([&](int) { log.push_back("after"); });
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "after"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EventRemovalTest,
    ::testing::Values(Removal{"Token",
                              [](Event<int>& e, std::unique_ptr<Captured>& v, GameObject&) {
                                  // Holds the unique_ptr by reference, so a call after the reset
                                  // would go through an empty pointer.
                                  auto token = e.Add([&v](int) { v->Note(); });
                                  return std::function<void()>([&e, token] { e.Remove(token); });
                              }},
                      Removal{"Method",
                              [](Event<int>& e, std::unique_ptr<Captured>& v, GameObject& holder) {
                                  // This victim is a component and does not read the Captured
                                  // object when called; a call after its removal would show up as
                                  // "victim1" in the log.
                                  auto& l = holder.AddComponent<EngineTests::Listener>();
                                  l.log = v->log;
                                  l.name = "victim";
                                  e.Add(&l, &EngineTests::Listener::OnValue);
                                  return std::function<void()>(
                                      [&e, &l] { e.Remove(&l, &EngineTests::Listener::OnValue); });
                              }},
                      Removal{"RemoveAllOfOwner",
                              [](Event<int>& e, std::unique_ptr<Captured>& v, GameObject& holder) {
                                  e.Add([&v](int) { v->Note(); }, &holder);
                                  // Removes by owner, without needing the token or the callable.
                                  return std::function<void()>([&e, &holder] { e.RemoveAll(&holder); });
                              }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EventTest, RemovingADuplicateDuringAnInvokeTakesOutTheLaterCopyOnly) {
    Listener& a = Make("a");
    event.Add(&a, &Listener::OnValue);
    // The entries are a, remover, a. The first a has already run when the remover takes out the
    // last one, so a logs once.
    event.Add([&](int) { event.Remove(&a, &Listener::OnValue); });
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    log.clear();
    event.Invoke(2);
    // The first a runs before the remover takes it out as well, which leaves no a for a third
    // invoke.
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

TEST_F(EventTest, ClearDuringAnInvokeStopsTheRestButNotWhatIsAddedAfter) {
    Event<int> local;
    local.Add([&](int) {
        log.push_back("clearer");
        // Drops every entry, including the one now running, so "cleared" is never reached. The
        // listener added next is not caught by this Clear, as it comes later.
        local.Clear();
        local.Add([&](int v) { log.push_back("re-added" + std::to_string(v)); });
    });
    local.Add([&](int) { log.push_back("cleared"); });
    local.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"clearer"}));
    log.clear();
    local.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"re-added2"})) << "an addition runs from the next invoke";
}

TEST_F(EventTest, RemovedAndAddedAgainDuringAnInvokeRunsFromTheNextOne) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    // Limits the swap to the first invoke; otherwise b would be moved in the second one too and
    // not run there.
    bool once = true;
    event.Add([&](int) {
        if (!once) return;
        once = false;
        // Removing and adding again makes a new entry at the end: the order lambda, b, a becomes
        // lambda, a, b. The old entry is dead and the new one waits, so b is not called in this
        // invoke.
        event.Remove(&b, &Listener::OnValue);
        event.Add(&b, &Listener::OnValue);
    });
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    log.clear();
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"})) << "b now runs after a";
}

TEST_F(EventTest, RemovalInsideANestedInvokeHoldsForTheOuterOne) {
    Listener& b = Make("b");
    // Stops the listener from calling Invoke without end, since the nested invoke calls it again.
    bool nested = false;
    event.Add([&](int v) {
        if (nested) return;
        nested = true;
        // The nested invoke runs to its end first and logs b11. Only then is b removed, before the
        // outer invoke gets to it, so no b1 follows.
        event.Invoke(v + 10);
        event.Remove(&b, &Listener::OnValue);
    });
    event.Add(&b, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b11"})) << "the nested invoke ran b; the outer one no more";
}

TEST_F(EventTest, AnEventDestroyedByItsOwnListenerStopsThere) {
    auto owned = std::make_unique<Event<>>();
    owned->Add([&] { log.push_back("first"); });
    owned->Add([&] {
        log.push_back("frees the event");
        // Frees the event while its Invoke is still on the stack, so Invoke must not touch the
        // event's members once this listener returns.
        owned.reset();
    });
    owned->Add([&] { log.push_back("never"); });
    owned->Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "frees the event"}));
}

TEST_F(EventTest, OwnersBeingDestroyedAreSkippedAndOutOfPlayOnesOnlyWhenAskedFor) {
    GameObject& go = Testing::EngineTest::Make("Switchable");
    auto& behaviour = go.AddComponent<EngineTests::SwitchableListener>();
    // Two behaviours on one object, so that one can be disabled while the object and the other
    // stay in play.
    auto& gated = go.AddComponent<EngineTests::SwitchableListener>();
    event.Add(&behaviour, &EngineTests::SwitchableListener::OnValue);
    event.Add(&gated, &EngineTests::SwitchableListener::OnValue, Event<int>::OwnerRule::InPlay);
    int alive = 0, inPlay = 0;
    event.Add([&](int) { ++alive; }, &go);
    event.Add([&](int) { ++inPlay; }, &go, Event<int>::OwnerRule::InPlay);

    go.SetActive(false);
    event.Invoke(1);
    EXPECT_EQ(behaviour.calls, 1) << "an inactive owner still hears its events by default";
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(gated.calls, 0);
    EXPECT_EQ(inPlay, 0);
    go.SetActive(true);
    // Only this component goes out of play. The lambda owned by the object itself runs, since the
    // object is active again.
    gated.SetEnabled(false);
    event.Invoke(2);
    EXPECT_EQ(gated.calls, 0) << "a disabled behaviour is out of play";
    EXPECT_EQ(inPlay, 1);
    gated.SetEnabled(true);
    event.Invoke(3);
    EXPECT_EQ(gated.calls, 1);
    EXPECT_EQ(event.Count(), 4) << "skipped, never dropped";

    // Marked but not yet swept. The counts stay as the first three invokes left them: 3 for the
    // plain listeners, 1 for `gated` (only the third) and 2 for `inPlay` (the second and third).
    Destroy(go);
    event.Invoke(4);
    EXPECT_EQ(behaviour.calls, 3) << "being destroyed (still reachable until the sweep) is skipped";
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(gated.calls, 1);
    EXPECT_EQ(inPlay, 2);
    Step();
    event.Invoke(5);
    // Unlike listeners that are out of play, those of a swept owner are dropped from the event.
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(EventTest, AnOwnerLeavingPlayDuringAnInvokeIsSkippedLaterInIt) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    // Runs before b's entry, so whether b is in play has to be checked when its turn comes, not
    // once at the start of the invoke.
    event.Add([&](int) { b.GetGameObject().SetActive(false); });
    event.Add(&b, &Listener::OnValue, Event<int>::OwnerRule::InPlay);
    event.Add(&c, &Listener::OnValue);
    // The object is only marked here, as no step follows, yet a's entry is already skipped in this
    // same invoke.
    event.Add([&](int) { Destroy(a.GetGameObject()); });
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c1"}))
        << "a pooled (switched-off) b is skipped; c is not gated";
}

} // namespace
