/*
 * Checks how frame time is turned into fixed steps and how routines wait, resume and stop. Tests
 * drive the engine with Frame for a chosen delta or Step for regular frames, then compare counters
 * and logs. Two small components serve as probes: one counts fixed updates, the other owns
 * routines.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace EngineTests {

/// Counts fixed steps per frame.
class StepCounter : public Component {
    GRAVIK_OBJECT(StepCounter, Component)

public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

/// Owner of routines in tests.
class RoutineHost : public Component {
    GRAVIK_OBJECT(RoutineHost, Component)
};

GRAVIK_REGISTER(StepCounter, "EngineTests.StepCounter")
GRAVIK_REGISTER(RoutineHost, "EngineTests.RoutineHost")

} // namespace EngineTests

namespace {

using EngineTests::RoutineHost;
using EngineTests::StepCounter;
using Testing::EngineTest;

TEST_F(EngineTest, FixedStepsFollowTheAccumulator) {
    auto& counter = Make().AddComponent<StepCounter>();
    std::vector<int> perFrame;
    // With steps of 0.02 s the remainder carries over: 0.05 gives 2 steps and leaves 0.01, 0.01
    // more gives 1, 0.03 gives 1 and leaves 0.01, 0 gives none, and 0.02 gives 1.
    for (float delta : {0.05f, 0.01f, 0.03f, 0.0f, 0.02f}) {
        counter.fixed = 0;
        engine->Frame(delta);
        perFrame.push_back(counter.fixed);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{2, 1, 1, 0, 1}));
}

TEST_F(EngineTest, MaximumFrameDeltaCapsCatchUp) {
    auto& counter = Make().AddComponent<StepCounter>();
    engine->Frame(5.0f);
    // 1/3 s at 0.02 s per step.
    EXPECT_EQ(counter.fixed, 16);
    // The cap applies to unscaled game time as well; the real time clock still counts the full 5
    // seconds.
    EXPECT_NEAR(Time::UnscaledTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-6);
}

TEST_F(EngineTest, TimeScaleZeroStopsFixedStepsAndScaledWaitsButNotRealTimeWaits) {
    auto& counter = Make().AddComponent<StepCounter>();
    auto& host = Make().AddComponent<RoutineHost>();
    bool scaledDone = false, realDone = false;
    // The flag is a parameter and not a capture: the lambda object is gone after this statement,
    // while parameters live on in the coroutine's frame.
    host.StartRoutine([](bool& flag) -> Routine {
        co_await Wait::Seconds(0.1f);
        flag = true;
    }(scaledDone));
    host.StartRoutine([](bool& flag) -> Routine {
        co_await Wait::RealSeconds(0.1f);
        flag = true;
    }(realDone));
    Time::SetTimeScale(0);
    // 12 frames of 1/60 s are 0.2 s, enough for the real wait of 0.1 s but worth nothing in scaled
    // time.
    Step(12);
    EXPECT_EQ(counter.fixed, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    Step(7);
    EXPECT_TRUE(scaledDone);
}

TEST_F(EngineTest, FrameCountIsZeroDuringTheFirstFrame) {
    EXPECT_EQ(Time::FrameCount(), 0u);
    Step();
    EXPECT_EQ(Time::FrameCount(), 1u);
}

TEST_F(EngineTest, RoutineRunsFirstStepAtStartAndWaitsFramesAndPredicates) {
    auto& host = Make().AddComponent<RoutineHost>();
    std::vector<std::string> log;
    bool gate = false;
    auto body = [](std::vector<std::string>& out, bool& open) -> Routine {
        out.push_back("start");
        co_await Wait::NextFrame();
        out.push_back("frame");
        // Captured by reference, so setting `gate` in the test is seen at the next check.
        co_await Wait::Until([&open] { return open; });
        out.push_back("gate");
    };
    RoutineHandle h = host.StartRoutine(body(log, gate));
    // The body has already run up to its first wait, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Step();
    EXPECT_EQ(log.size(), 2u);
    Step(3);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(engine->Routines().IsRunning(h));
    gate = true;
    Step();
    EXPECT_EQ(log.back(), "gate");
    EXPECT_FALSE(engine->Routines().IsRunning(h));
}

TEST_F(EngineTest, RoutinesStopByHandleByTagAndWithTheirOwner) {
    auto& host = Make("Host").AddComponent<RoutineHost>();
    int a = 0, b = 0, c = 0;
    auto ticker = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await Wait::NextFrame();
        }
    };
    RoutineHandle ha = host.StartRoutine(ticker(a));
    host.StartRoutine(ticker(b), "blink");
    GameObject& other = Make("Other");
    other.AddComponent<RoutineHost>().StartRoutine(ticker(c));
    Step(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(a, 3);
    host.StopRoutine(ha);
    host.StopRoutines("blink");
    Destroy(other);
    Step(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    // Destroying the owner stops its routine before it can tick again.
    EXPECT_EQ(c, 3);
    EXPECT_EQ(engine->Routines().Count(), 0);
}

TEST_F(EngineTest, RoutineStopsWhenItsObjectIsDeactivated) {
    GameObject& go = Make();
    int n = 0;
    go.AddComponent<RoutineHost>().StartRoutine([](int& count) -> Routine {
        while (true) {
            ++count;
            co_await Wait::NextFrame();
        }
    }(n));
    go.SetActive(false);
    Step(2);
    go.SetActive(true);
    Step(2);
    // The single tick is the one at the start: activating the object again does not revive the
    // routine.
    EXPECT_EQ(n, 1);
}

} // namespace
