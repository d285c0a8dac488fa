/*
 * Drives the attribution and social SDK wrappers against a recording sink and compares the lines
 * they leave in it. Each wrapper takes the sink at construction, and its calls become numbered
 * JSON records, readable as text through Lines() or as data through Records(). The attribution
 * tests check the record order and that a developer key is reported only as set or missing. The
 * social tests check that activation counts only after a successful Init.
 */
#include "platform/sdk/AttributionSdk.h"

#include <gtest/gtest.h>

#include "platform/sdk/SocialSdk.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Sdk::AttributionSdk;
using Platform::Sdk::RecordingAnalyticsSink;
using Platform::Sdk::SocialSdk;

TEST(AttributionSdkTest, RecordsEventsWithTheirMapsAndNeverTheDeveloperKey) {
    RecordingAnalyticsSink sink;
    AttributionSdk sdk(sink);
    sdk.Initialize("s3cr3t-key", "app");
    sdk.Start();
    sdk.SendEvent("af_ads_watched", {{"af_placement", "BANNER"}, {"af_revenue", "0.1"}});
    // Three calls give three records; the size is asserted first because the indexing below would
    // otherwise run past the end.
    ASSERT_EQ(sink.Lines().size(), 3u);
    EXPECT_EQ(sink.Lines()[0],
              R"({"seq":1,"service":"attribution","kind":"initialize","devKey":"set","appId":"app"})");
    EXPECT_EQ(sink.Lines()[1], R"({"seq":2,"service":"attribution","kind":"start"})");
    EXPECT_EQ(
        sink.Lines()[2],
        R"({"seq":3,"service":"attribution","kind":"event","event":"af_ads_watched","values":{"af_placement":"BANNER","af_revenue":"0.1"}})");
    EXPECT_TRUE(sdk.HasDevKey());
    // Searches each line, so a key leaking into a later record would fail too, not just one in the
    // initialize record.
    for (const std::string& line : sink.Lines()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
}

TEST(AttributionSdkTest, AMissingKeyIsRecordedAsMissing) {
    RecordingAnalyticsSink sink;
    AttributionSdk sdk(sink);
    sdk.Initialize("", "");
    EXPECT_EQ(sink.Records().at(0).data["devKey"], "missing");
    EXPECT_FALSE(sdk.HasDevKey());
}

TEST(SocialSdkTest, ActivationNeedsASuccessfulInit) {
    Platform::LogCapture log;
    RecordingAnalyticsSink sink;
    SocialSdk sdk(sink);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 0);
    // The early activation leaves a warning and no record, which is why the later activateApp line
    // has seq 2, right after the init record.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "before initialisation"), 1);
    bool called = false;
    sdk.Init([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 1);
    EXPECT_EQ(sink.Lines().back(), R"({"seq":2,"service":"social","kind":"activateApp"})");
}

TEST(SocialSdkTest, AFailedInitStillCallsBackAndStaysUninitialised) {
    RecordingAnalyticsSink sink;
    SocialSdk sdk(sink);
    // Has to be set before Init, which reads the outcome and calls back before it returns.
    sdk.SetInitFailure(true);
    bool called = false;
    sdk.Init([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(sink.Records().at(0).data["ok"], false);
}

} // namespace
