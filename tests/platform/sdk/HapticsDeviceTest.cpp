/*
 * Fires pulses at the haptics device and reads back what it keeps: a total, a count for each
 * style, and a bounded history with the newest pulse at index 0. The history also carries the
 * engine frame of each pulse, so the tests run on the engine fixture.
 */
#include "platform/sdk/HapticsDevice.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class HapticsDeviceTest : public Testing::EngineTest {};

TEST_F(HapticsDeviceTest, PulsesAreCountedRecordedAndLogged) {
    // The log level is global state, so it is saved here and put back once the pulses are logged.
    const LogLevel before = Log::Level();
    Log::SetLevel(LogLevel::Debug);
    LogCapture log;
    HapticsDevice device;
    // Moves the engine to frame 3, the number the history must show for both pulses.
    Step(3);
    device.Impact(ImpactStyle::Light);
    device.Impact(ImpactStyle::Heavy);
    Log::SetLevel(before);

    EXPECT_EQ(device.Count(), 2u);
    EXPECT_EQ(device.Count(ImpactStyle::Light), 1u);
    EXPECT_EQ(device.Count(ImpactStyle::Medium), 0u);
    ASSERT_EQ(device.RecentCount(), 2);
    EXPECT_EQ(device.Recent(0).style, ImpactStyle::Heavy);
    EXPECT_EQ(device.Recent(1).style, ImpactStyle::Light);
    EXPECT_EQ(device.Recent(0).frame, 3u);
    EXPECT_EQ(log.Count(LogLevel::Debug, "[Haptics] light impact"), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "[Haptics] heavy impact"), 1);
}

TEST_F(HapticsDeviceTest, HistoryKeepsTheNewestPulses) {
    HapticsDevice device;
    // Ten pulses more than the history holds. The last index is historySize + 9, which is odd for
    // an even historySize, so the newest pulse is Medium.
    for (int i = 0; i < HapticsDevice::historySize + 10; ++i)
        device.Impact(i % 2 ? ImpactStyle::Medium : ImpactStyle::Light);
    EXPECT_EQ(device.Count(), static_cast<std::uint64_t>(HapticsDevice::historySize + 10));
    EXPECT_EQ(device.RecentCount(), HapticsDevice::historySize);
    EXPECT_EQ(device.Recent(0).style, ImpactStyle::Medium);
    device.Clear();
    EXPECT_EQ(device.Count(), 0u);
    EXPECT_EQ(device.RecentCount(), 0);
}

} // namespace
