/*
 * Checks the game clock behind NimbTime's static functions: where its object lives, how it counts
 * frames and physics steps, and how it follows the engine's time scale. A small component records
 * what the clock reads from inside Update and FixedUpdate, which shows the order within a frame.
 * Frame numbers start at 0 during the first frame, so after n steps Frame() reads n - 1. The
 * clock's state is static, and a new engine run has to reset it.
 */
#include "presentation/NimbTime.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace PresentationTest {

/// An ordinary component that notes what the game clock reads during its Update.
class ClockReader final : public Component {
    GRAVIK_OBJECT(ClockReader, Component)
public:
    void Update() override {
        frames.push_back(NimbTime::Frame());
        currents.push_back(NimbTime::Current());
    }
    // Kept apart from Update because one frame can hold several physics steps, or none.
    void FixedUpdate() override { fixedFrames.push_back(NimbTime::FrameFixed()); }
    std::vector<int> frames;
    std::vector<int> fixedFrames;
    std::vector<float> currents;
};
GRAVIK_REGISTER(ClockReader, "PresentationTest.ClockReader")

namespace {

class NimbTimeTest : public Testing::EngineTest {
protected:
    // The hooks create the NimbTime instance; without them Instance() would have nothing to
    // return.
    NimbTimeTest() { StartupHooks::RunAll(GetEngine()); }
};

TEST_F(NimbTimeTest, MadeAtStartUpOnItsOwnPersistentObject) {
    ASSERT_NE(NimbTime::Instance(), nullptr);
    EXPECT_EQ(NimbTime::Instance()->GetGameObject().Name(), "NimbTime");
    EXPECT_EQ(NimbTime::Instance()->GetGameObject().GetScene(), &GetEngine().Scenes().PersistentScene());
    // A lower order runs earlier, which lets ordinary components read this frame's time instead of
    // the last one's.
    EXPECT_EQ(NimbTime::StaticType().executionOrder, -2000);
    EXPECT_EQ(NimbTime::Frame(), 0);
    EXPECT_EQ(NimbTime::FrameFixed(), 0);
}

TEST_F(NimbTimeTest, FrameCountsFromZeroDuringTheFirstFrame) {
    ClockReader& reader = Make().AddComponent<ClockReader>();
    Step(3, 0.05f);
    EXPECT_EQ(reader.frames, (std::vector<int>{0, 1, 2}));
    // Three frames of 0.05 make 0.15 s, which holds seven whole fixed steps of 0.02; the remaining
    // 0.01 is not yet simulated, hence the fixed time of 0.14.
    EXPECT_EQ(reader.fixedFrames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(reader.currents.size(), 3u);
    EXPECT_FLOAT_EQ(reader.currents[0], 0.05f) << "NimbTime ticks before ordinary components";
    EXPECT_FLOAT_EQ(NimbTime::Delta(), 0.05f);
    EXPECT_FLOAT_EQ(NimbTime::Current(), 0.15f);
    EXPECT_FLOAT_EQ(NimbTime::DeltaFixed(), 0.02f);
    EXPECT_NEAR(NimbTime::CurrentFixed(), 0.14f, 1e-5);
}

TEST_F(NimbTimeTest, DeltaFollowsTheEngineTimeScaleAndRaisesTheClockEvent) {
    std::vector<float> raised;
    auto token = NimbTime::OnUpdateClock.Add([&](float d) { raised.push_back(d); });
    Time::SetTimeScale(0.5f);
    Step(2, 0.1f);
    // The event is static and outlives the test, while the handler refers to a local vector, so it
    // has to be removed before that vector goes away.
    NimbTime::OnUpdateClock.Remove(token);
    EXPECT_EQ(raised, (std::vector<float>{0.05f, 0.05f}));
    EXPECT_FLOAT_EQ(NimbTime::Current(), 0.1f);
}

struct SkipRow {
    const char* name;
    int on;
    int each;
    std::vector<int> trueOn; // frames 0..8
};
class FrameSkipTest : public NimbTimeTest, public ::testing::WithParamInterface<SkipRow> {};

TEST_P(FrameSkipTest, TrueOnEveryEachFrameWithPhaseOn) {
    // Created before the loop so that it sees the warnings of all 18 calls, two per frame.
    LogCapture log;
    std::vector<int> frames, fixedSteps;
    for (int i = 0; i < 9; ++i) {
        Step(1, 0.02f); // one physics step per frame: both counters move together
        // Asked after the step, so the first pass tests frame 0 and the ninth frame 8.
        if (NimbTime::FrameSkip(GetParam().on, GetParam().each)) frames.push_back(NimbTime::Frame());
        if (NimbTime::FrameSkipFixed(GetParam().on, GetParam().each))
            fixedSteps.push_back(NimbTime::FrameFixed());
    }
    EXPECT_EQ(frames, GetParam().trueOn);
    EXPECT_EQ(fixedSteps, GetParam().trueOn);
    EXPECT_LE(log.CountLevel(LogLevel::Warning), 1) << "bad input warns at most once";
}

// The phase wraps by the interval: 5 with an interval of 3 leaves 2, giving frames 2, 5 and 8. An
// interval of zero or less counts as every frame, whatever the phase.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrameSkipTest,
    ::testing::Values(SkipRow{"ZeroOfThree", 0, 3, {0, 3, 6}}, SkipRow{"OneOfThree", 1, 3, {1, 4, 7}},
                      SkipRow{"FiveOfThree", 5, 3, {2, 5, 8}},
                      SkipRow{"EveryFrame", 0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      SkipRow{"EachZeroIsEveryFrame", 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      SkipRow{"EachNegativeIsEveryFrame", 2, -4, {0, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NimbTimeTest, ANewRunStartsTheCountersAgain) {
    Step(5);
    EXPECT_EQ(NimbTime::Frame(), 4);
    RestartEngine();
    // The constructor ran the hooks for the first engine only, so the new one needs its own run
    // before the clock is read.
    StartupHooks::RunAll(GetEngine());
    EXPECT_EQ(NimbTime::Frame(), 0);
    EXPECT_EQ(NimbTime::Current(), 0);
}

} // namespace
} // namespace PresentationTest
