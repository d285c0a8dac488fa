/*
 * Checks which analytics records go out, to which service and in which order. `Launch()` plays one
 * start of the app: it restarts the engine, installs a recording sink, adds the attribution object
 * if wanted, and initialises analytics. The data folder survives the restart, so stored
 * preferences carry over and a second `Launch()` in a test counts as a later launch. Most checks
 * compare whole records, so key order and number format matter as well as content.
 */
#include "services/InternalAnalyticsManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/SdkServices.h"
#include "services/AnalyticsTime.h"
#include "services/BrelkInternal.h"
#include "support/EngineFixture.h"

namespace {

using Brelk::Internal::BrelkInternal;
using Brelk::Internal::Analytics::AttributionManager;
using Platform::Sdk::RecordingAnalyticsSink;
using Platform::Sdk::SdkServices;

/// "service:kind:event" for each record, a compact view of what went out in which order.
std::vector<std::string> Summary(const RecordingAnalyticsSink& sink) {
    std::vector<std::string> out;
    for (const auto& r : sink.Records()) {
        std::string s = r.service + ":" + r.data.value("kind", std::string());
        if (r.data.contains("event")) s += ":" + r.data["event"].get<std::string>();
        // `dump()` writes the JSON form of the number, so a float of one appears as "=1.0", which
        // is why the expected strings end in ".0".
        if (r.data.contains("value")) s += "=" + r.data["value"].dump();
        out.push_back(s);
    }
    return out;
}

class InternalAnalyticsManagerTest : public Testing::EngineTest {
protected:
    /// A fresh app on the same data folder, with its attribution object, started up.
    RecordingAnalyticsSink& Launch(bool withAttribution = true) {
        // The order matters. The restart comes first because it replaces the engine, the sink must
        // be in place before `Initialize()` to catch the initialise records, and the attribution
        // object must exist by then or analytics starts without that manager.
        RestartEngine();
        RecordingAnalyticsSink& sink = SdkServices::Current().UseRecordingSink();
        if (withAttribution) Make(AttributionManager::objectName).AddComponent<AttributionManager>();
        BrelkInternal::Analytics().Initialize();
        return sink;
    }
};

TEST_F(InternalAnalyticsManagerTest, TheFirstLaunchSendsInstallThenSessionThenActivatesTheSocialApp) {
    RecordingAnalyticsSink& sink = Launch();
    EXPECT_EQ(Summary(sink), (std::vector<std::string>{
                                 "gameanalytics:initialize",
                                 "attribution:initialize",
                                 "attribution:start",
                                 "gameanalytics:design:FirstAppLaunch",
                                 "attribution:event:af_app_install2",
                                 "gameanalytics:design:AppLaunch=1.0",
                                 "attribution:event:af_app_session",
                                 "social:initialize",
                                 "social:activateApp",
                             }));
    EXPECT_EQ(Platform::Prefs::GetInt("AppInstalledEventFired"), 1);
    // The default of 1 tells a stored 0 from a missing key, so this passes only if the launch
    // wrote the preference.
    EXPECT_EQ(Platform::Prefs::GetInt("FirstLaunch", 1), 0);
    // The two are GameAnalytics and attribution. The social SDK is started too but is not counted
    // as a manager.
    EXPECT_EQ(BrelkInternal::Analytics().ManagerCount(), 2u);
}

TEST_F(InternalAnalyticsManagerTest, LaterLaunchesSendOnlyTheSessionEventsCountingUp) {
    Launch();
    // The call above was launch 1, so the loop starts at 2 and expects "AppLaunch=2.0", then
    // "AppLaunch=3.0". Each count is taken from the sink of that launch alone.
    for (int launch = 2; launch <= 3; ++launch) {
        RecordingAnalyticsSink& sink = Launch();
        const auto summary = Summary(sink);
        EXPECT_EQ(std::count(summary.begin(), summary.end(), "attribution:event:af_app_install2"), 0);
        EXPECT_EQ(std::count(summary.begin(), summary.end(), "gameanalytics:design:FirstAppLaunch"), 0);
        EXPECT_EQ(std::count(summary.begin(), summary.end(),
                             "gameanalytics:design:AppLaunch=" + std::to_string(launch) + ".0"),
                  1);
    }
}

TEST_F(InternalAnalyticsManagerTest, AShownBannerReachesBothVendorsWithOnlyItsPlacement) {
    RecordingAnalyticsSink& sink = Launch();
    // Drops the records of the launch itself, so the indexes below start at the first record sent
    // by the call under test.
    sink.Clear();
    BrelkInternal::Analytics().BannerLoaded("", "", "", "");
    const auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(
        lines[0].find(
            R"("kind":"ad","action":"Show","adType":"Banner","network":"default","placement":"default")"),
        std::string::npos);
    // The braces that close right after `af_placement` are part of the match, so it fails if
    // another entry follows the placement.
    EXPECT_NE(lines[1].find(R"("event":"af_ads_banner_watched","values":{"af_placement":"BANNER"}})"),
              std::string::npos);
}

// One row per ad kind. The pointer to member lets a single test body call three methods that share
// the same four string parameters. Interstitial and rewarded ads share one attribution event and
// are told apart by placement only, while banners have their own event.
struct AdReport {
    const char* name;
    void (Brelk::Internal::Analytics::AnalyticsManager::*report)(const std::string&, const std::string&,
                                                                 const std::string&, const std::string&);
    const char* adType;
    const char* event;
    const char* placement;
};

// Uses `WithParamInterface` because the fixture already derives from `::testing::Test`.
// `TestWithParam` would bring in a second copy of that base.
class AdReportTest : public InternalAnalyticsManagerTest, public ::testing::WithParamInterface<AdReport> {};

TEST_P(AdReportTest, RevenueAddsTheFourDetailEntries) {
    RecordingAnalyticsSink& sink = Launch();
    sink.Clear();
    (BrelkInternal::Analytics().*GetParam().report)("0.25", "unit", "FR", "net");
    ASSERT_EQ(sink.Records().size(), 2u);
    EXPECT_EQ(sink.Records()[0].data["adType"], GetParam().adType);
    const auto& attribution = sink.Records()[1].data;
    EXPECT_EQ(attribution["event"], GetParam().event);
    // `ordered_json` keeps its entries in insertion order and compares them in sequence, so the
    // entries must also be sent in this order. The revenue stays the string "0.25" and is not
    // turned into a number.
    EXPECT_EQ(attribution["values"], (nlohmann::ordered_json{{"af_ad_unit_identifier", "unit"},
                                                             {"af_country_code", "FR"},
                                                             {"af_network_name", "net"},
                                                             {"af_placement", GetParam().placement},
                                                             {"af_revenue", "0.25"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AdReportTest,
    ::testing::Values(AdReport{"Interstitial",
                               &Brelk::Internal::Analytics::AnalyticsManager::InterstitialShowed,
                               "Interstitial", "af_ads_watched", "INTERSTITIAL"},
                      AdReport{"Rewarded",
                               &Brelk::Internal::Analytics::AnalyticsManager::RewardVideoValidated,
                               "RewardedVideo", "af_ads_watched", "REWARD_VIDEO"},
                      AdReport{"Banner", &Brelk::Internal::Analytics::AnalyticsManager::BannerLoaded,
                               "Banner", "af_ads_banner_watched", "BANNER"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InternalAnalyticsManagerTest, LevelAndCustomEventsGoToGameAnalyticsOnly) {
    RecordingAnalyticsSink& sink = Launch();
    sink.Clear();
    auto& analytics = BrelkInternal::Analytics();
    analytics.LevelStarted("Level_0003");
    analytics.LevelPassed("Level_0003", 40);
    analytics.CustomEvent("x", 2.0f);
    analytics.SendAttResult(3);
    const auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The sequence number is 10 because a first launch sends nine records, and `Clear()` removes
    // them without restarting the numbering. Adding a record to the launch shifts all four numbers
    // here.
    EXPECT_EQ(
        lines[0],
        R"({"seq":10,"service":"gameanalytics","kind":"progression","status":"Start","progression":["Level_0003"]})");
    EXPECT_EQ(
        lines[1],
        R"({"seq":11,"service":"gameanalytics","kind":"progression","status":"Complete","progression":["Level_0003"],"score":40})");
    EXPECT_EQ(lines[2], R"({"seq":12,"service":"gameanalytics","kind":"design","event":"x","value":2.0})");
    // The ATT result goes to attribution, unlike the three calls before it, and its number is sent
    // as the string "3".
    EXPECT_EQ(
        lines[3],
        R"({"seq":13,"service":"attribution","kind":"event","event":"af_optin_att2","values":{"af_value":"3"}})");
}

TEST_F(InternalAnalyticsManagerTest, WithoutTheAttributionObjectGameAnalyticsStillStarts) {
    // Must exist before `Launch()`, since the warning is logged during initialisation.
    Platform::LogCapture log;
    RecordingAnalyticsSink& sink = Launch(false);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "no AttributionManager object"), 1);
    const auto summary = Summary(sink);
    EXPECT_EQ(summary.front(), "gameanalytics:initialize");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), "gameanalytics:design:AppLaunch=1.0"), 1);
    EXPECT_EQ(BrelkInternal::Analytics().ManagerCount(), 1u);
}

TEST_F(InternalAnalyticsManagerTest, ADestroyedAttributionManagerIsSkipped) {
    RecordingAnalyticsSink& sink = Launch();
    // The manager was registered during `Launch()` and its object goes away only now. No frame is
    // stepped before the banner call, so the removal has to be immediate for the call to meet a
    // destroyed manager.
    Platform::DestroyImmediate(GetEngine().Find(AttributionManager::objectName));
    sink.Clear();
    BrelkInternal::Analytics().BannerLoaded("", "", "", "");
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].service, "gameanalytics");
}

TEST_F(InternalAnalyticsManagerTest, ASocialSdkThatFailsToStartIsReportedOnce) {
    Platform::LogCapture log;
    // `Launch()` does not fit here, because the failure has to be set between creating the engine
    // and initialising analytics.
    RestartEngine();
    SdkServices::Current().UseRecordingSink();
    SdkServices::Current().Social().SetInitFailure(true);
    BrelkInternal::Analytics().Initialize();
    // The second call shows that a failed start is neither reported again nor followed by an
    // activation.
    BrelkInternal::Analytics().Initialize();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "social SDK failed to initialise"), 1);
    EXPECT_EQ(SdkServices::Current().Social().Activations(), 0);
}

// Moves the wall clock back in two ways, by an hour through the local offset and by a day through
// the clock itself. In both cases the frame that sees the jump must add nothing, neither a
// negative amount nor a correction.
TEST_F(InternalAnalyticsManagerTest, SessionPlayTimeNeverGoesBackWhenTheWallClockDoes) {
    using BrelkTools::PlimoManager::Analyticss::AnalyticsTime;
    AnalyticsTime* clock = NimbKit::AutoCreatedServices::Ensure<AnalyticsTime>();
    ASSERT_NE(clock, nullptr);
    Step(61);
    const float before = clock->SessionPlaytime();
    SdkServices::Current().Clock().SetLocalOffset(SdkServices::Current().Clock().LocalOffset() - 3600);
    Step(1);
    EXPECT_FLOAT_EQ(clock->SessionPlaytime(), before) << "the frame over the change adds nothing";
    SdkServices::Current().Clock().Step(-86400);
    Step(1);
    EXPECT_FLOAT_EQ(clock->SessionPlaytime(), before);
    // Sixty frames are 1 s, so play time must grow by exactly that from the held value, without
    // first making up for the lost hour and day.
    Step(60);
    EXPECT_NEAR(clock->SessionPlaytime(), before + 1.0f, 1e-4) << "and counts on from there";
}

} // namespace
