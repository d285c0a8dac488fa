/*
 * Checks clocks that run at their own scale on top of the game clock, and the fades that move that
 * scale over time. Clocks come from NimbTime by name and are shared, so a test that fades or
 * rescales one uses a name of its own. Step(n, dt) drives everything: each frame advances the
 * clocks and any running fade, and fade steps raise OnTimeScaleChange while SetTimeScale stays
 * silent.
 */
#include "presentation/Clock.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbTimes::Clock;

namespace PresentationTest {
namespace {

class ClockTest : public Testing::EngineTest {
protected:
    // NimbTime is created by the start-up hooks, so they must run before a test asks for a clock.
    ClockTest() { StartupHooks::RunAll(GetEngine()); }
};

TEST_F(ClockTest, NamedClocksAreSharedAndRunAtTheirScale) {
    auto a = NimbTime::GetClock("a");
    EXPECT_EQ(NimbTime::GetClock("a"), a);
    EXPECT_NE(NimbTime::GetClock(""), a) << "the empty name has its own clock";
    EXPECT_EQ(NimbTime::GetClock(""), NimbTime::GetClock(""));
    a->SetTimeScale(0.5f);
    Step(10, 0.05f);
    // Ten steps of 0.05 give 0.5 s of game time and 0.25 s on the half-speed clock; its frame
    // delta is 0.05 * 0.5 = 0.025.
    EXPECT_NEAR(a->Current(), 0.5f * NimbTime::Current(), 1e-5);
    EXPECT_FLOAT_EQ(a->Delta(), 0.025f);
    EXPECT_NEAR(a->CurrentFixed(), 0.5f * NimbTime::CurrentFixed(), 1e-5);
    EXPECT_FLOAT_EQ(a->DeltaFixed(), 0.01f);
    EXPECT_NEAR(NimbTime::GetClock("")->Current(), NimbTime::Current(), 1e-5);
}

TEST_F(ClockTest, ClockMadeDirectlyFollowsOnlyWhatItAsked) {
    Clock framesOnly(2.0f, true, false);
    Step(5, 0.02f);
    // Five frames of 0.02 make 0.1 s, doubled by the scale of 2; the fixed time stays at zero
    // because the last argument turned it off.
    EXPECT_NEAR(framesOnly.Current(), 0.2f, 1e-5);
    EXPECT_EQ(framesOnly.CurrentFixed(), 0);
}

TEST_F(ClockTest, FadeFallsOncePerFrameAndArrivesAfterItsDuration) {
    auto c = NimbTime::GetClock("fade");
    std::vector<float> raised;
    c->OnTimeScaleChange.Add([&](float s) { raised.push_back(s); });
    Step(1, 0.1f);
    c->TimeScaleFadeTo(0, 1);
    ASSERT_EQ(raised.size(), 1u) << "the first step runs at once";
    // The limit of 15 steps keeps a fade that never ends from hanging the test.
    for (int i = 0; i < 15 && c->Fading(); ++i) Step(1, 0.1f);
    EXPECT_FALSE(c->Fading());
    EXPECT_EQ(c->TimeScale(), 0);
    // One second at 0.1 per frame is about ten steps; the range leaves room for the immediate
    // first step and for float rounding at the end.
    EXPECT_GE(raised.size(), 10u);
    EXPECT_LE(raised.size(), 12u);
    for (std::size_t i = 1; i < raised.size(); ++i) EXPECT_LE(raised[i], raised[i - 1]);
    EXPECT_EQ(raised.back(), 0);
    std::size_t count = raised.size();
    Step(3, 0.1f);
    EXPECT_EQ(raised.size(), count) << "nothing after the fade ended";
}

TEST_F(ClockTest, SecondFadeReplacesTheFirst) {
    auto c = NimbTime::GetClock("twice");
    Step(1, 0.1f);
    c->TimeScaleFadeTo(0, 1);
    Step(3, 0.1f);
    c->TimeScaleFadeTo(2, 0.5f);
    std::vector<float> raised;
    // Added after the second fade began, so its immediate first step is not in the list. Had the
    // first fade survived, its falling values would break the rising order checked below.
    c->OnTimeScaleChange.Add([&](float s) { raised.push_back(s); });
    Step(10, 0.1f);
    EXPECT_EQ(c->TimeScale(), 2);
    for (std::size_t i = 1; i < raised.size(); ++i)
        EXPECT_GE(raised[i], raised[i - 1]) << "only the rising fade runs";
}

struct ImmediateFade {
    const char* name;
    float duration;
};
class ImmediateFadeTest : public ClockTest, public ::testing::WithParamInterface<ImmediateFade> {};

TEST_P(ImmediateFadeTest, NonPositiveDurationArrivesOnTheFirstStep) {
    auto c = NimbTime::GetClock(GetParam().name);
    std::vector<float> raised;
    c->OnTimeScaleChange.Add([&](float s) { raised.push_back(s); });
    Step(1, 0.1f);
    c->TimeScaleFadeTo(0.25f, GetParam().duration);
    EXPECT_EQ(c->TimeScale(), 0.25f);
    // Further frames must add no second event, which would show up as an extra entry in the list.
    Step(2, 0.1f);
    EXPECT_EQ(raised, (std::vector<float>{0.25f}));
}

INSTANTIATE_TEST_SUITE_P(Durations, ImmediateFadeTest,
                         ::testing::Values(ImmediateFade{"Zero", 0.0f}, ImmediateFade{"Negative", -1.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ClockTest, SettingTheScaleDirectlyRaisesNothing) {
    auto c = NimbTime::GetClock("direct");
    int raised = 0;
    c->OnTimeScaleChange.Add([&](float) { ++raised; });
    c->SetTimeScale(0.2f);
    Step(2);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(c->TimeScale(), 0.2f);
}

} // namespace
} // namespace PresentationTest
