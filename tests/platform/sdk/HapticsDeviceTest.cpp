/*
 * Checks a haptics device at two levels: as a standalone object that counts pulses, keeps a
 * bounded history and logs, and as the engine's own device, whose pulses SdkServices passes on to
 * a sink. The sink is by default a file with one JSON object per line in the test's data folder,
 * until a recording sink replaces it. Frame numbers and times in the records come from the engine,
 * so the tests call Step() before a pulse to get known values.
 */
#include "platform/sdk/HapticsDevice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkServices.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class HapticsDeviceTest : public Testing::EngineTest {};

TEST_F(HapticsDeviceTest, PulsesAreCountedRecordedAndLogged) {
    // The log level is shared beyond this test, so it is saved here and put back before the first
    // check; a failing ASSERT returns early and would otherwise leave Debug on for later tests.
    const LogLevel before = Log::Level();
    Log::SetLevel(LogLevel::Debug);
    LogCapture log;
    HapticsDevice device;
    Step(3);
    device.Impact(ImpactStyle::Light);
    device.Impact(ImpactStyle::Heavy);
    Log::SetLevel(before);

    EXPECT_EQ(device.Count(), 2u);
    EXPECT_EQ(device.Count(ImpactStyle::Light), 1u);
    EXPECT_EQ(device.Count(ImpactStyle::Medium), 0u);
    ASSERT_EQ(device.RecentCount(), 2);
    // Recent(0) is the newest pulse and higher indices go back in time, so Heavy, sent last, comes
    // first.
    EXPECT_EQ(device.Recent(0).style, ImpactStyle::Heavy);
    EXPECT_EQ(device.Recent(1).style, ImpactStyle::Light);
    EXPECT_EQ(device.Recent(0).frame, 3u);
    EXPECT_EQ(log.Count(LogLevel::Debug, "[Haptics] light impact"), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "[Haptics] heavy impact"), 1);
}

TEST_F(HapticsDeviceTest, HistoryKeepsTheNewestPulses) {
    HapticsDevice device;
    // Ten pulses more than the history holds. The last index is historySize + 9, so the Medium
    // expected at Recent(0) relies on historySize being even.
    for (int i = 0; i < HapticsDevice::historySize + 10; ++i)
        device.Impact(i % 2 ? ImpactStyle::Medium : ImpactStyle::Light);
    // The total goes on counting pulses that have dropped out of the history; only RecentCount()
    // is capped.
    EXPECT_EQ(device.Count(), static_cast<std::uint64_t>(HapticsDevice::historySize + 10));
    EXPECT_EQ(device.RecentCount(), HapticsDevice::historySize);
    EXPECT_EQ(device.Recent(0).style, ImpactStyle::Medium);
    device.Clear();
    EXPECT_EQ(device.Count(), 0u);
    EXPECT_EQ(device.RecentCount(), 0);
}

TEST_F(HapticsDeviceTest, TheEnginesPulsesGoToHapticsJsonlInTheDataFolder) {
    HapticsDevice& device = SdkServices::Current().Haptics();
    // A default step is 1/60 s: 6 frames give time 0.1, and 30 more give 36 frames and time 0.6.
    Step(6);
    device.Impact(ImpactStyle::Medium);
    Step(30);
    device.Impact(ImpactStyle::Light);
    std::string text;
    // Read while the engine is still running, so both records must be on disk without waiting for
    // a shutdown.
    ASSERT_TRUE(Files::ReadText(dataDir.File(SdkServices::hapticsFileName), text));
    std::vector<nlohmann::json> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // Besides catching a half-written last line, this stops the loop: with npos, end + 1 would
        // wrap to 0 and the split would start over.
        ASSERT_NE(end, std::string::npos) << "every line is complete";
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[0]["service"], "haptics");
    EXPECT_EQ(lines[0]["kind"], "medium");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.1, 1e-6);
    EXPECT_EQ(lines[0]["frame"], 6);
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_EQ(lines[1]["kind"], "light");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 0.6, 1e-6);
    EXPECT_FALSE(Files::Exists(dataDir.File(SdkServices::analyticsFileName))) << "a file of its own";
}

TEST_F(HapticsDeviceTest, ARecordingSinkTakesThePulsesInsteadOfTheFile) {
    // Must come before the pulse, as the check below expects that the file was not even created.
    RecordingAnalyticsSink& recording = SdkServices::Current().UseRecordingHapticsSink();
    SdkServices::Current().Haptics().Impact(ImpactStyle::Heavy);
    ASSERT_EQ(recording.Records().size(), 1u);
    EXPECT_EQ(recording.Records()[0].data["kind"], "heavy");
    EXPECT_FALSE(Files::Exists(dataDir.File(SdkServices::hapticsFileName)));
    HapticsDevice alone;
    alone.Impact(ImpactStyle::Light);
    EXPECT_EQ(recording.Records().size(), 1u) << "a device of its own writes nowhere";
}

TEST_F(HapticsDeviceTest, TheBrowserVibratesLongerForStrongerPulses) {
    // Strictly rising durations with the lightest above zero mean that all three styles give a
    // vibration that can be told apart.
    EXPECT_LT(HapticsDevice::VibrationMilliseconds(ImpactStyle::Light),
              HapticsDevice::VibrationMilliseconds(ImpactStyle::Medium));
    EXPECT_LT(HapticsDevice::VibrationMilliseconds(ImpactStyle::Medium),
              HapticsDevice::VibrationMilliseconds(ImpactStyle::Heavy));
    EXPECT_GT(HapticsDevice::VibrationMilliseconds(ImpactStyle::Light), 0);
}

} // namespace
