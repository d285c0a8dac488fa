/*
 * Checks the exact JSON record that each game-analytics call writes to a recording sink. A
 * parameterised suite pairs one call with one expected line, so a new event shape needs only a new
 * EventCase row. A separate test covers state across calls: events are accepted before
 * initialisation, and a repeated Initialize adds nothing.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

// One row of the table: send makes a single call on a fresh SDK, and line is the full record
// expected from it. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct EventCase {
    const char* name;
    std::function<void(GameAnalyticsSdk&)> send;
    const char* line;
};

class GameAnalyticsEvents : public Testing::EngineTest, public ::testing::WithParamInterface<EventCase> {};

// Sink and SDK are new for each row, so every expected line starts at seq 1 whatever order the
// rows run in.
TEST_P(GameAnalyticsEvents, RecordShape) {
    RecordingAnalyticsSink sink;
    GameAnalyticsSdk sdk(sink);
    GetParam().send(sdk);
    // Exactly one record: a call that also wrote an extra line, such as an implicit initialize,
    // would fail here.
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Lines()[0], GetParam().line);
}

// The rows also pin how values are written. The float 0.1f must come out as its shortest form 0.1,
// not as the widened 0.10000000149, and NaN, which JSON cannot hold, becomes 0.0. Optional parts
// are left out when not given: a design event without a value has no value field, and a
// progression without a score has no score field. Progression levels form an array that grows with
// the arguments.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GameAnalyticsEvents,
    ::testing::Values(
        EventCase{"Design", [](GameAnalyticsSdk& s) { s.DesignEvent("Reset:Level_0001"); },
                  R"({"seq":1,"service":"gameanalytics","kind":"design","event":"Reset:Level_0001"})"},
        EventCase{
            "DesignValue", [](GameAnalyticsSdk& s) { s.DesignEvent("Time:Level_0001", 12.5f); },
            R"({"seq":1,"service":"gameanalytics","kind":"design","event":"Time:Level_0001","value":12.5})"},
        EventCase{
            "DesignShortestFloat", [](GameAnalyticsSdk& s) { s.DesignEvent("Time:Level_0002", 0.1f); },
            R"({"seq":1,"service":"gameanalytics","kind":"design","event":"Time:Level_0002","value":0.1})"},
        EventCase{"DesignNaN",
                  [](GameAnalyticsSdk& s) { s.DesignEvent("x", std::numeric_limits<float>::quiet_NaN()); },
                  R"({"seq":1,"service":"gameanalytics","kind":"design","event":"x","value":0.0})"},
        EventCase{
            "ProgressionOne",
            [](GameAnalyticsSdk& s) { s.ProgressionEvent(ProgressionStatus::Start, "Level_0001"); },
            R"({"seq":1,"service":"gameanalytics","kind":"progression","status":"Start","progression":["Level_0001"]})"},
        EventCase{
            "ProgressionTwo",
            [](GameAnalyticsSdk& s) {
                // A second level extends the same progression array instead of adding a field of
                // its own.
                s.ProgressionEvent(ProgressionStatus::Fail, "Level_0001", "Part_0002");
            },
            R"({"seq":1,"service":"gameanalytics","kind":"progression","status":"Fail","progression":["Level_0001","Part_0002"]})"},
        EventCase{
            "ProgressionScore",
            [](GameAnalyticsSdk& s) { s.ProgressionEvent(ProgressionStatus::Complete, "Level_0003", 40); },
            R"({"seq":1,"service":"gameanalytics","kind":"progression","status":"Complete","progression":["Level_0003"],"score":40})"},
        EventCase{
            "Ad",
            [](GameAnalyticsSdk& s) { s.AdEvent(AdAction::Show, AdType::Banner, "default", "default"); },
            R"({"seq":1,"service":"gameanalytics","kind":"ad","action":"Show","adType":"Banner","network":"default","placement":"default"})"},
        EventCase{"Initialize", [](GameAnalyticsSdk& s) { s.Initialize(); },
                  R"({"seq":1,"service":"gameanalytics","kind":"initialize"})"}),
    [](const ::testing::TestParamInfo<EventCase>& p) { return std::string(p.param.name); });

class GameAnalyticsSdkTest : public Testing::EngineTest {};

// The event sent before Initialize is recorded at once rather than held back, so it stays ahead of
// the initialize record.
TEST_F(GameAnalyticsSdkTest, InitializesOnceAndAcceptsEventsBefore) {
    RecordingAnalyticsSink sink;
    GameAnalyticsSdk sdk(sink);
    sdk.DesignEvent("early");
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.Initialize();
    sdk.Initialize();
    EXPECT_TRUE(sdk.IsInitialized());
    // Two records from three calls: the early event and the first Initialize. The second
    // Initialize is silent.
    ASSERT_EQ(sink.Records().size(), 2u);
    EXPECT_EQ(sink.Records()[0].data["event"], "early");
    EXPECT_EQ(sink.Records()[1].data["kind"], "initialize");
}

} // namespace
