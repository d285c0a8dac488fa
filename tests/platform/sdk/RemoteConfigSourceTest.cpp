/*
 * Drives the remote config fetch in simulated time: a test may write the config file, StartFetch()
 * initialises game analytics, and Step() moves the clock to either side of the expected moment. A
 * fetch ends in one of two ways: ready, with one update event and possibly no values, or failed,
 * with no event and not ready. The file has to be written before StartFetch(), since its delay is
 * already examined during initialisation.
 */
#include "platform/sdk/RemoteConfigSource.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/sdk/SdkServices.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Sdk::RemoteConfigSource;
using Platform::Sdk::SdkServices;

class RemoteConfigSourceTest : public Testing::EngineTest {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a fetch can read it. Binary mode keeps the bytes exactly as given.
    void WriteFile(const std::string& text) {
        std::ofstream(dataDir.File(RemoteConfigSource::fileName), std::ios::binary) << text;
    }
    /// Initialises the game-analytics service (which starts the fetch) and counts the updates.
    RemoteConfigSource& StartFetch() {
        SdkServices::Current().UseRecordingSink();
        RemoteConfigSource& source = SdkServices::Current().RemoteConfig();
        // Added before Initialize(), so an update raised as early as that call would be counted
        // too.
        source.OnUpdated.Add([this] { ++updates; });
        SdkServices::Current().GameAnalytics().Initialize();
        return source;
    }
    int updates = 0;
};

TEST_F(RemoteConfigSourceTest, WithoutAFileTheFetchSucceedsEmptyAfterTheDefaultDelay) {
    RemoteConfigSource& source = StartFetch();
    EXPECT_TRUE(source.IsFetching());
    Step(20, 0.02f); // 0.4 s
    EXPECT_FALSE(source.IsReady());
    // Now 26 steps, or 0.52 s, just past the default delay of 0.5 s that the failure cases below
    // also count on.
    Step(6, 0.02f);
    EXPECT_TRUE(source.IsReady());
    EXPECT_EQ(updates, 1);
    // Ready does not mean that a key exists: a missing one gives an empty optional, not an empty
    // string.
    EXPECT_FALSE(source.GetValueAsString("TransiLevel").has_value());
}

TEST_F(RemoteConfigSourceTest, ValuesArriveAsTextAfterTheFilesDelay) {
    WriteFile(R"({"values": {"TransiLevel": true, "InterEvery": 45, "Ratio": 0.5, "Name": "abc", "List": [1]},
                 "fetchDelay": 2})");
    RemoteConfigSource& source = StartFetch();
    // 99 steps are 1.98 s, just short of the file's 2 s; two more make 2.02 s.
    Step(99, 0.02f);
    EXPECT_FALSE(source.IsReady());
    Step(2, 0.02f);
    ASSERT_TRUE(source.IsReady());
    EXPECT_EQ(updates, 1);
    // Whatever its JSON type, a value is handed out as text: strings lose their quotes, while
    // numbers, booleans and arrays keep their JSON spelling.
    EXPECT_EQ(source.GetValueAsString("TransiLevel"), "true");
    EXPECT_EQ(source.GetValueAsString("InterEvery"), "45");
    EXPECT_EQ(source.GetValueAsString("Ratio"), "0.5");
    EXPECT_EQ(source.GetValueAsString("Name"), "abc");
    EXPECT_EQ(source.GetValueAsString("List"), "[1]");
}

// One way for a fetch to go wrong. Bad contents still settle as ready, only without values, while
// a failed or timed-out fetch leaves ready false.
struct FailureCase {
    const char* name;
    const char* file;
    float secondsUntilSettled;
    bool ready;
    const char* logged;
    Platform::LogLevel level;
};

class RemoteConfigFailureTest : public RemoteConfigSourceTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteConfigFailureTest, EndsWithOneLineAndNoValues) {
    Platform::LogCapture log;
    WriteFile(GetParam().file);
    RemoteConfigSource& source = StartFetch();
    const int frames = static_cast<int>(GetParam().secondsUntilSettled / 0.02f);
    // Checks two frames either side of the due time to absorb rounding. For 1 s, frames is 50:
    // still fetching after 48 steps (0.96 s), settled after 52 (1.04 s).
    Step(frames - 2, 0.02f);
    EXPECT_TRUE(source.IsFetching()) << "not settled before its time";
    Step(4, 0.02f);
    EXPECT_FALSE(source.IsFetching());
    EXPECT_EQ(source.IsReady(), GetParam().ready);
    EXPECT_EQ(updates, GetParam().ready ? 1 : 0);
    // The first three files do mention TransiLevel, so this also shows that nothing of a failed or
    // unparsable file leaks through.
    EXPECT_FALSE(source.GetValueAsString("TransiLevel").has_value());
    EXPECT_EQ(log.Count(GetParam().level, GetParam().logged), 1);
}

// TooSlow asks for 60 s but is cut off at 10 s, the fetch's own time limit. The last three settle
// after the default 0.5 s, as their files give no usable delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigFailureTest,
    ::testing::Values(FailureCase{"FetchFails",
                                  R"({"values": {"TransiLevel": true}, "fetchDelay": 1, "fetchFails": true})",
                                  1.0f, false, "fetch failed or timed out", Platform::LogLevel::Warning},
                      FailureCase{"TooSlow", R"({"values": {"TransiLevel": true}, "fetchDelay": 60})", 10.0f,
                                  false, "fetch failed or timed out", Platform::LogLevel::Warning},
                      FailureCase{"Malformed", R"({"values": {"TransiLevel": tru)", 0.5f, true,
                                  "malformed JSON", Platform::LogLevel::Error},
                      FailureCase{"NotAnObject", R"(["TransiLevel"])", 0.5f, true, "is not a JSON object",
                                  Platform::LogLevel::Error},
                      FailureCase{"ValuesNotAnObject", R"({"values": ["TransiLevel"]})", 0.5f, true,
                                  "must be an object", Platform::LogLevel::Error}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RemoteConfigSourceTest, ADeeplyNestedFileIsRefusedWithOneLineNamingIt) {
    // TransiLevel is valid and stands before the deep part, yet it must be missing later: the file
    // is refused as a whole, not read up to the point of trouble.
    WriteFile(R"({"values": {"TransiLevel": true, "Deep": )" + Testing::NestedArrays(100000) + "}}");
    Platform::LogCapture log;
    RemoteConfigSource& source = StartFetch();
    Step(30, 0.02f);
    EXPECT_TRUE(source.IsReady());
    EXPECT_FALSE(source.GetValueAsString("TransiLevel").has_value());
    // Counts errors of any text, so together with the next check the one naming the file is the
    // only one.
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error,
                        std::string(RemoteConfigSource::fileName) + ": JSON nested deeper than 256 levels"),
              1);
}

TEST_F(RemoteConfigSourceTest, ABadDelayIsReportedAndTheDefaultUsed) {
    Platform::LogCapture log;
    WriteFile(R"({"fetchDelay": -3})");
    RemoteConfigSource& source = StartFetch();
    // Checked before any Step(), so the delay must be read and judged while the service
    // initialises, not when the fetch settles.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "fetchDelay"), 1);
    Step(26, 0.02f);
    EXPECT_TRUE(source.IsReady());
}

} // namespace
