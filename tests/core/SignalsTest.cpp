/*
 * Checks the signal hub: one instance per signal type, typed dispatch, and access through a string
 * hash built from the type's qualified name. Typed access creates a signal on first request,
 * whereas hash access only finds signals that exist already and take no arguments. Several tests
 * therefore depend on whether a signal was requested before the hash call.
 */
#include "core/Signals.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FrameLoop.h"
#include "platform/engine/Log.h"

using namespace Platform;
using namespace NimbKit;

namespace CoreTest {

struct Level {
    // Nested in Level, so the expected hash carries the outer type as well:
    // CoreTest.Level.OnLoaded.
    class OnLoaded : public ASignal<> {};
};
class NeverRequested : public ASignal<> {};
class WithArgument : public ASignal<int> {};
class Zero : public ASignal<> {};
class One : public ASignal<int> {};
class Two : public ASignal<int, float> {};
class Three : public ASignal<int, float, std::string> {};
// Reserved for the binding test; an earlier registration would make the first Bind there log too
// and spoil the count of 1.
class BoundTwice : public ASignal<> {};
class ByHash : public ASignal<> {};

namespace {

// Shared at file level because CountHash is a plain function and cannot capture a local. A plain
// function also lets add and remove name the same listener.
int hashCalls = 0;
void CountHash() {
    ++hashCalls;
}

TEST(SignalsTest, GetReturnsOneInstanceWhoseHashIsItsFullName) {
    Level::OnLoaded& s = Signals::Get<Level::OnLoaded>();
    EXPECT_EQ(&Signals::Get<Level::OnLoaded>(), &s);
    EXPECT_EQ(s.Hash(), "CoreTest.Level.OnLoaded");
    EXPECT_EQ(Signals::Get<FrameLoop::OnUpdate>().Hash(), "NimbKit.FrameLoop.OnUpdate");
}

TEST(SignalsTest, DispatchPassesZeroToThreeArguments) {
    std::vector<std::string> seen;
    Signals::Get<Zero>().AddListener([&] { seen.push_back("zero"); });
    Signals::Get<One>().AddListener([&](int a) { seen.push_back("one " + std::to_string(a)); });
    Signals::Get<Two>().AddListener([&](int a, float b) { seen.push_back(fmt::format("two {} {}", a, b)); });
    Signals::Get<Three>().AddListener(
        [&](int a, float b, std::string c) { seen.push_back(fmt::format("three {} {} {}", a, b, c)); });
    Signals::Get<Zero>().Dispatch();
    Signals::Get<One>().Dispatch(1);
    Signals::Get<Two>().Dispatch(2, 0.5f);
    Signals::Get<Three>().Dispatch(3, 1.5f, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"zero", "one 1", "two 2 0.5", "three 3 1.5 x"}));
}

TEST(SignalsTest, HashOperationsReachOnlyCreatedParameterlessSignals) {
    hashCalls = 0;
    // This must come before the first Get of NeverRequested, which creates the signal.
    Signals::AddListenerToHash("CoreTest.NeverRequested", &CountHash);
    Signals::Get<NeverRequested>().Dispatch();
    EXPECT_EQ(hashCalls, 0) << "a hash lookup never creates a signal";

    // Created first, so that the listener is refused because of the signal's argument and not
    // because the signal is absent.
    Signals::Get<WithArgument>();
    Signals::AddListenerToHash("CoreTest.WithArgument", &CountHash);
    EXPECT_EQ(Signals::Get<WithArgument>().ListenerCount(), 0) << "signals with arguments are skipped";

    Signals::Get<ByHash>();
    // The lower-case hash must find nothing. If it matched too, CountHash would be attached twice
    // and the dispatch would count 2.
    Signals::AddListenerToHash("coretest.byhash", &CountHash);
    Signals::AddListenerToHash("CoreTest.ByHash", &CountHash);
    Signals::Get<ByHash>().Dispatch();
    EXPECT_EQ(hashCalls, 1) << "the match is exact";
    Signals::RemoveListenerFromHash("CoreTest.ByHash", &CountHash);
    // Dispatching after the removal must leave the count at 1.
    Signals::Get<ByHash>().Dispatch();
    EXPECT_EQ(hashCalls, 1);
    Signals::AddListenerToHash("No.Such.Signal", &CountHash); // nothing, no error
}

TEST(SignalsTest, BindingARegisteredTypeLogsAndKeepsTheInstance) {
    LogCapture log;
    BoundTwice& first = Signals::Hub().Bind<BoundTwice>();
    EXPECT_EQ(&Signals::Hub().Bind<BoundTwice>(), &first);
    EXPECT_EQ(log.Count(LogLevel::Error, "Signal already registered for type CoreTest.BoundTwice"), 1);
}

} // namespace
} // namespace CoreTest
