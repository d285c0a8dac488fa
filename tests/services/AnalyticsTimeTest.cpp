/*
 * Checks that the session clock adds the real length of a frame, with a cap for long ones and
 * without regard to the game's time scale.
 */
#include "services/AnalyticsTime.h"

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "support/EngineFixture.h"

using BrelkTools::PlimoManager::Analyticss::AnalyticsTime;

namespace {

class AnalyticsTimeTest : public Testing::EngineTest {
protected:
    AnalyticsTime& Clock() {
        AnalyticsTime* clock = NimbKit::AutoCreatedServices::Ensure<AnalyticsTime>();
        EXPECT_NE(clock, nullptr);
        EXPECT_EQ(AnalyticsTime::Instance(), clock);
        return *clock;
    }
};

TEST_F(AnalyticsTimeTest, AddsTheWallClockStepOfEveryFrame) {
    AnalyticsTime& clock = Clock();
    // 60 frames add 59 steps, 59 / 60 or about 0.983 s.
    Step(60);
    EXPECT_NEAR(clock.SessionPlaytime(), 1.0f - 1.0f / 60.0f, 1e-4)
        << "the first frame only starts the clock";
}

TEST_F(AnalyticsTimeTest, AFiveSecondFrameAddsOneSecond) {
    AnalyticsTime& clock = Clock();
    // Spends the first frame, which adds nothing, so the difference below comes from the long
    // frame alone. Playtime takes 1 s of it, while timeSpan keeps the full 5.
    Step(1);
    const float before = clock.SessionPlaytime();
    Step(1, 5.0f);
    EXPECT_FLOAT_EQ(clock.SessionPlaytime() - before, 1.0f);
    EXPECT_DOUBLE_EQ(clock.timeSpan, 5.0);
}

TEST_F(AnalyticsTimeTest, SlowMotionInTheGameStillCounts) {
    AnalyticsTime& clock = Clock();
    Step(1);
    // At scale 0 game time stands still, yet 30 frames must add 0.5 s.
    Platform::Time::SetTimeScale(0);
    const float before = clock.SessionPlaytime();
    Step(30);
    EXPECT_NEAR(clock.SessionPlaytime() - before, 0.5f, 1e-4);
}

} // namespace
