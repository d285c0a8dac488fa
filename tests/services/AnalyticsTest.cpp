/*
 * Checks the analytics events the game sends for levels, steps and custom keys by running the real
 * calls against a recording sink and reading back what was recorded. The fixture installs the sink
 * first, so a test can call Analytics, advance frames with Step and compare the recorded events as
 * short text lines. Levels come from a cache keyed by number, and several tests depend on the same
 * LevelEvent object coming back with its id, world and start time intact. Timed tests create the
 * AnalyticsTime clock before stepping frames, so that those frames count as playtime.
 */
#include "services/Analytics.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkServices.h"
#include "services/AnalyticsTime.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Sdk;
using BrelkTools::PlimoManager::Analytics;
using BrelkTools::PlimoManager::Analyticss::AnalyticsTime;

namespace {

class AnalyticsTest : public Testing::EngineTest {
protected:
    AnalyticsTest() : sink(&SdkServices::Current().UseRecordingSink()) {}

    /// The sent events as "design NAME[=VALUE]" or "progression STATUS NAME[,NAME]".
    std::vector<std::string> Sent() const {
        // Records of other kinds are skipped, so an index into this list matches the same index in
        // sink->Records() only while each record is a design or progression event. The timing
        // tests below rely on that when they check a number by index.
        std::vector<std::string> out;
        for (const auto& r : sink->Records()) {
            const auto& d = r.data;
            if (d["kind"] == "design") {
                std::string s = "design " + d["event"].get<std::string>();
                // The value is printed as JSON, so a floating-point 10 reads "10.0" in the
                // expected lines. Events without a value get no "=" part.
                if (d.contains("value")) s += "=" + d["value"].dump();
                out.push_back(s);
            } else if (d["kind"] == "progression") {
                std::string s = "progression " + d["status"].get<std::string>() + " ";
                for (std::size_t i = 0; i < d["progression"].size(); ++i)
                    s += (i ? "," : "") + d["progression"][i].get<std::string>();
                out.push_back(s);
            }
        }
        return out;
    }
    void Clear() { sink->Clear(); }

    // Not owned here and set only in the constructor. A test that restarts the engine must not go
    // on reading events through it.
    RecordingAnalyticsSink* sink;
};

struct KeyCase {
    int level;
    const char* key;
    const char* name;
};
class LevelKeys : public AnalyticsTest, public ::testing::WithParamInterface<KeyCase> {};

// The number is padded to at least four digits and longer numbers are not cut. The sign stands
// outside the padding, so -1 gives "Level_-0001" and 12345 gives "Level_12345".
TEST_P(LevelKeys, FourDigitsAfterTheSign) {
    EXPECT_EQ(Analytics::GetLevel(GetParam().level, "").Index(), GetParam().key);
}

// The name function supplies the test suffix, which GoogleTest limits to letters, digits and
// underscores, so -1 is spelled "MinusOne".
INSTANTIATE_TEST_SUITE_P(
    Numbers, LevelKeys,
    ::testing::Values(KeyCase{7, "Level_0007", "Seven"}, KeyCase{12345, "Level_12345", "FiveDigits"},
                      KeyCase{0, "Level_0000", "Zero"}, KeyCase{-1, "Level_-0001", "MinusOne"}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// The id is fixed when the level is first looked up; the later "b" is ignored. Looking a level up
// sends nothing by itself.
TEST_F(AnalyticsTest, TheFirstIdOfALevelWins) {
    Analytics::LevelEvent& a = Analytics::GetLevel(3, "a");
    Analytics::LevelEvent& b = Analytics::GetLevel(3, "b");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.Id(), "LvlId_a");
    EXPECT_TRUE(b.HasId());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTest, AReplayedLevelNumberKeepsItsIdAndItsStartUntilTheNextStart) {
    NimbKit::AutoCreatedServices::Ensure<AnalyticsTime>();
    Step(30);
    Analytics::LevelEvent& first = Analytics::GetLevel(7, "first");
    first.ProgressionStart();
    const float start = first.SessionPlaytimeStart();
    EXPECT_EQ(start, Analytics::SessionPlaytime());
    // 30 frames are about 0.5 s, and the bound is kept a little lower.
    EXPECT_GT(start, 0.4f);
    Step(60);
    first.ProgressionFailed();
    // Thousands of other level numbers later (the cache grows past any first allocation), the
    // same number gives back the same event, with the first id and the first start.
    for (int number = 10000; number > 7; --number) Analytics::GetLevel(number, "other");
    // The two loops cover -3000 to 10000 but leave out 7, so the only ids ever offered for level 7
    // are "first" and "second".
    for (int number = -3000; number < 7; ++number) Analytics::GetLevel(number, "");
    Analytics::LevelEvent& again = Analytics::GetLevel(7, "second");
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Id(), "LvlId_first");
    EXPECT_EQ(again.SessionPlaytimeStart(), start);
    // Drops the events of the first start and failure, so the indices below count from the replay.
    Clear();
    Step(60);
    again.ProgressionComplete(); // timed from the first start: 2 s
    again.ProgressionStart();
    // The second start moves the start time by the 120 frames stepped since the first one, 60
    // before the failure and 60 after the clear.
    EXPECT_NEAR(again.SessionPlaytimeStart(), start + 2.0f, 1e-3);
    again.ProgressionComplete();
    const auto sent = Sent();
    // Complete sends level key, id and time, and Start sends level key and id. Complete, Start,
    // Complete is therefore 3 + 2 + 3 = 8 events, with the times at indices 2 and 7.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0], "progression Complete Level_0007");
    EXPECT_EQ(sent[1], "progression Complete LvlId_first");
    EXPECT_NEAR(sink->Records()[2].data["value"].get<double>(), 2.0, 1e-3) << sent[2];
    EXPECT_EQ(sent[4], "progression Start LvlId_first");
    EXPECT_NEAR(sink->Records()[7].data["value"].get<double>(), 0.0, 1e-6) << sent[7];
}

// Covers both int limits, zero and neighbouring numbers added out of order. Each address is stored
// at creation and compared after all the others exist, so growth of the cache must not move an
// event.
TEST_F(AnalyticsTest, EveryLevelNumberKeepsItsOwnEventInAnyOrder) {
    const std::vector<int> numbers = {
        5, -1, std::numeric_limits<int>::max(), 0, 12345, std::numeric_limits<int>::min(), 4, 6, 3};
    std::vector<Analytics::LevelEvent*> events;
    for (int number : numbers)
        events.push_back(&Analytics::GetLevel(number, number % 2 ? "odd" : std::to_string(number)));
    // An empty id on a later lookup does not clear the stored one: level 6 still reports "LvlId_6"
    // below.
    Analytics::GetLevel(6, "").SetWorld(2);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int number = numbers[i];
        Analytics::LevelEvent& event = Analytics::GetLevel(number, "late");
        EXPECT_EQ(&event, events[i]) << number;
        EXPECT_EQ(event.Index(), Analytics::NumberKey("Level_", number));
        EXPECT_EQ(event.Id(), number % 2 ? "LvlId_odd" : "LvlId_" + std::to_string(number)) << number;
        EXPECT_EQ(event.HasWorld(), number == 6) << number;
    }
    // Without a world, the combined key is just the level key, with no trailing colon.
    EXPECT_EQ(Analytics::GetLevel(6, "").IndexAndWorld(), "Level_0006:World_0002");
    EXPECT_EQ(Analytics::GetLevel(4, "").IndexAndWorld(), "Level_0004");
    EXPECT_EQ(Analytics::GetLevel(4, "").World(), "");
}

// The 30 frames before the start must not count, so the time is 2.0 s rather than 2.5 s.
// Performance events carry only the level key, even though the level has an id.
TEST_F(AnalyticsTest, AWonLevelSendsStartCompleteAndTime) {
    AnalyticsTime* clock = NimbKit::AutoCreatedServices::Ensure<AnalyticsTime>();
    ASSERT_NE(clock, nullptr);
    Step(30); // 0.5 s before the level starts
    Analytics::LevelEvent& level = Analytics::GetLevel(7, "undefined");
    level.ProgressionStart();
    Step(120); // 2 s of play
    level.ProgressionComplete();
    level.PlayerPerformance("KilledPercent", 85);
    level.PlayerPerformance("AllySaved", 12);
    level.PlayerPerformance("FingerOn", 64);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0], "progression Start Level_0007");
    EXPECT_EQ(sent[1], "progression Start LvlId_undefined");
    EXPECT_EQ(sent[2], "progression Complete Level_0007");
    EXPECT_EQ(sent[3], "progression Complete LvlId_undefined");
    // rfind with position 0 tests for a prefix; the number itself is compared with a tolerance on
    // the next line.
    EXPECT_EQ(sent[4].rfind("design Time:Level_0007=", 0), 0u) << sent[4];
    EXPECT_NEAR(sink->Records()[4].data["value"].get<double>(), 2.0, 1e-3);
    EXPECT_EQ(sent[5], "design PlayerPerformance:Level_0007:KilledPercent:85");
    EXPECT_EQ(sent[6], "design PlayerPerformance:Level_0007:AllySaved:12");
    EXPECT_EQ(sent[7], "design PlayerPerformance:Level_0007:FingerOn:64");
}

// With no id, each progression call sends one event instead of two. No frame passes between start
// and failure, so the time is 0.0.
TEST_F(AnalyticsTest, AnEmptyIdSendsNoIdEvents) {
    Analytics::LevelEvent& level = Analytics::GetLevel(2, "");
    EXPECT_FALSE(level.HasId());
    level.ProgressionStart();
    level.ProgressionFailed();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"progression Start Level_0002", "progression Fail Level_0002",
                                                "design Time:Level_0002=0.0"}));
}

// A level that was never started counts from the beginning of the session, so its time equals
// SessionPlaytime, about 1 s after 60 frames.
TEST_F(AnalyticsTest, CompleteWithoutStartTimesTheWholeSession) {
    NimbKit::AutoCreatedServices::Ensure<AnalyticsTime>();
    Step(60);
    Analytics::GetLevel(4, "").ProgressionComplete();
    ASSERT_EQ(sink->Records().size(), 2u);
    EXPECT_NEAR(sink->Records()[1].data["value"].get<double>(), Analytics::SessionPlaytime(), 1e-6);
    EXPECT_GT(Analytics::SessionPlaytime(), 0.9f);
}

// Score, money, progression and offline reward append the world to the level key, while both forms
// of CustomEvent leave it out. Money sends two events, the claimable amount first and then the
// total.
TEST_F(AnalyticsTest, WorldKeysValueEventsButNotCustomEvents) {
    Analytics::LevelEvent& level = Analytics::GetLevel(5, "");
    level.SetWorld(2);
    EXPECT_EQ(level.IndexAndWorld(), "Level_0005:World_0002");
    level.Score(10);
    level.CustomEvent("x");
    level.CustomEvent("y", 2.5f);
    level.Money(3, 40);
    level.Progression(50);
    level.IncrementalOfflineReward(7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design Score:Level_0005:World_0002=10.0",
                                                "design Level_0005:x", "design Level_0005:y=2.5",
                                                "design ClaimableMoney:Level_0005:World_0002=3.0",
                                                "design TotalMoney:Level_0005:World_0002=40.0",
                                                "design Progression:Level_0005:World_0002=50.0",
                                                "design OfflineReward:Level_0005:World_0002=7.0"}));
}

// Here the number or text becomes the last part of the event name and no separate value is sent.
TEST_F(AnalyticsTest, UpgradeResetSkipAndPerformanceTexts) {
    Analytics::LevelEvent& level = Analytics::GetLevel(3, "");
    level.IncrementalUpgrade("Speed", 4);
    level.Reset();
    level.Skip();
    level.PlayerPerformance("Ratio", 0.25f);
    level.PlayerPerformance("Mode", std::string("hard"));
    LogCapture log;
    // NaN has no usable text, so it is reported as 0 with one warning.
    level.PlayerPerformance("Broken", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design SpeedLvl:Level_0003:4", "design Reset:Level_0003",
                                                "design Skip:Level_0003",
                                                "design PlayerPerformance:Level_0003:Ratio:0.25",
                                                "design PlayerPerformance:Level_0003:Mode:hard",
                                                "design PlayerPerformance:Level_0003:Broken:0"}));
}

// A step is cached inside its level, so asking again returns the same object. Its events carry
// both keys, and no id event is sent although the level has the id "id". Both failing and
// completing send a time.
TEST_F(AnalyticsTest, StepEventsNameLevelAndStep) {
    Analytics::LevelEvent& level = Analytics::GetLevel(1, "id");
    Analytics::StepEvent& step = level.GetStep(2);
    EXPECT_EQ(&step, &level.GetStep(2));
    EXPECT_EQ(&step.GetLevelEvent(), &level);
    EXPECT_EQ(step.Index(), "Part_0002");
    step.ProgressionStart();
    step.CustomEvent("boss");
    step.CustomEvent("hp", 3);
    step.ProgressionFailed();
    step.Reset();
    step.Skip();
    step.ProgressionComplete();
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "progression Start Level_0001,Part_0002", "design Level_0001:Part_0002:boss",
                          "design Level_0001:Part_0002:hp=3.0", "progression Fail Level_0001,Part_0002",
                          "design Time:Level_0001:Part_0002=0.0", "design Reset:Level_0001:Part_0002",
                          "design Skip:Level_0001:Part_0002", "progression Complete Level_0001,Part_0002",
                          "design Time:Level_0001:Part_0002=0.0"}));
}

TEST_F(AnalyticsTest, GlobalCustomEvents) {
    Analytics::CustomEvent("AdsEstimation:x");
    Analytics::CustomEvent("AppLaunch", 3);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design AdsEstimation:x", "design AppLaunch=3.0"}));
}

// Level 3 had the id "a" before the restart. Getting "LvlId_b" afterwards shows that the cached
// level did not outlive the engine.
TEST_F(AnalyticsTest, ANewEngineStartsWithEmptyCaches) {
    Analytics::GetLevel(3, "a");
    RestartEngine();
    SdkServices::Current().UseRecordingSink();
    EXPECT_EQ(Analytics::GetLevel(3, "b").Id(), "LvlId_b");
}

} // namespace
