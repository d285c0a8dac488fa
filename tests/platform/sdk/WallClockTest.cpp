/*
 * Checks a settable clock that starts from the system time and then moves only with the engine's
 * frames. Tests set the time, step the engine or the clock, and read UTC as a double or as whole
 * seconds. The local offset is added only when local time is read, so changing it never alters
 * UTC.
 */
#include "platform/sdk/WallClock.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/sdk/SdkServices.h"
#include "support/EngineFixture.h"

namespace {

class WallClockTest : public Testing::EngineTest {
protected:
    Platform::Sdk::WallClock& Clock() { return Platform::Sdk::SdkServices::Current().Clock(); }
};

TEST_F(WallClockTest, StartsAtTheSystemClock) {
    const double system =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Five seconds of slack cover the time between the fixture's start and this reading.
    EXPECT_NEAR(Clock().UtcNow(), system, 5.0);
}

TEST_F(WallClockTest, AdvancesWithTheEnginesFramesNotTheMachine) {
    Clock().SetUtc(1'700'000'000.0);
    // 120 frames of 0.5 s add 60 s, however little real time they take.
    Step(120, 0.5f);
    EXPECT_DOUBLE_EQ(Clock().UtcNow(), 1'700'000'060.0);
    EXPECT_EQ(Clock().UtcSeconds(), 1'700'000'060);
}

TEST_F(WallClockTest, StepsBothWaysAndKeepsTheZoneOffsetApart) {
    Clock().SetUtc(1'000.5);
    Clock().SetLocalOffset(3600);
    EXPECT_DOUBLE_EQ(Clock().LocalNow(), 4'600.5);
    Clock().Step(-10);
    EXPECT_DOUBLE_EQ(Clock().UtcNow(), 990.5);
    // Whole seconds drop the fraction: 990.5 reads as 990.
    EXPECT_EQ(Clock().UtcSeconds(), 990);
    Clock().SetLocalOffset(0); // the end of summer time: local time jumps back an hour
    EXPECT_DOUBLE_EQ(Clock().LocalNow(), 990.5);
}

TEST_F(WallClockTest, NonFiniteSettingsAreRefusedWithAWarning) {
    Platform::LogCapture log;
    Clock().SetUtc(50);
    Clock().Step(std::numeric_limits<double>::quiet_NaN());
    Clock().SetUtc(std::numeric_limits<double>::infinity());
    // Both refused calls leave the earlier 50 in place; each adds one warning.
    EXPECT_DOUBLE_EQ(Clock().UtcNow(), 50);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "WallClock"), 2);
}

} // namespace
