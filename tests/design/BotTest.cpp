// The built-in player on the game as it ships: the shipped game scene, progression and levels,
// played headless through the input system's feed API.
#include "design/Bot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "design/LevelRange.h"
#include "design/LevelReport.h"
#include "game/Game.h"
#include "game/LevelProgression.h"
#include "platform/engine/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screenshot.h"
#include "run/combat/BulletManager.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "services/Advertisement.h"
#include "services/DebugInterstitial.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Bot::Bot;
using Gravik::Bot::LevelRange;
using Gravik::Bot::LevelReport;
using Gravik::Bot::LevelReportEntry;
using Gravik::Levels::LevelResults;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BotTest : public Testing::EngineTest {
protected:
    /// A fresh start of the game on an empty data folder.
    void Boot() {
        engine.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
            std::filesystem::remove_all(entry.path());
        RestartEngine({}, outcomeOnly);
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }

    /// Boot() starts the game as the headless application does (EngineConfig::outcomeOnly).
    bool outcomeOnly = false;

    /// Plays level numbers 1..last with a player of `style` at `fps` frames a second and returns
    /// the report's levels.
    std::vector<LevelReportEntry> PlayLevels(int last, Bot::Style style, std::uint32_t seed = 1,
                                             int fps = 60) {
        Boot();
        LevelReport report;
        report.SetPlayer(Bot::StyleName(style), seed);
        LevelRange range(1, last);
        Bot bot(GetEngine(), style, seed);
        for (int frame = 0; frame < fps * 120 * last && !range.Done(); ++frame) Step(1, 1.0f / fps);
        EXPECT_TRUE(range.Done()) << "levels 1-" << last << " did not all end";
        std::vector<LevelReportEntry> levels = report.Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) levels[i].crowdOverDistance = report.Curve(i);
        return levels;
    }

    /// The level numbers (counted from 1) at which each level of the progression first comes up.
    std::map<std::string, int> ProgressionLevels() {
        Boot();
        std::map<std::string, int> first;
        NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
        NimbGame::Levels::LevelProgression* progression = game ? game->GetLevelProgression() : nullptr;
        if (!progression) return first;
        int entries = 0, lastLoopMin = 0;
        for (const auto& loop : progression->Loops()) {
            lastLoopMin = std::max(lastLoopMin, loop.LevelMin());
            for (const auto& step : loop.steps) entries += static_cast<int>(step.levels.size());
        }
        for (int index = 0; index < lastLoopMin + 2 * entries + 1; ++index)
            if (NimbGame::Levels::LevelData* level = progression->GetLevel(index))
                first.emplace(level->Name(), index + 1);
        return first;
    }

    /// What a run shows of itself: the phase and result lines, the results, the saved progress.
    struct Run {
        std::vector<std::string> lines;
        std::vector<Gravik::Levels::LevelResult> results;
        std::string progress;
        InputScript recorded;
    };

    /// Plays until `levels` levels have ended and the next one is in its intro, with the bot or
    /// with `script`.
    Run PlayRun(int levels, const InputScript* script) {
        Run run;
        LogCapture log;
        Boot();
        LevelResults results;
        std::unique_ptr<Bot> bot;
        if (script)
            GetEngine().Get<InputSystem>().PlayScript(*script);
        else
            bot = std::make_unique<Bot>(GetEngine());
        GetEngine().Get<InputSystem>().StartRecording();
        for (int frame = 0; frame < 60 * 120 * levels; ++frame) {
            if (static_cast<int>(results.Results().size()) >= levels && results.NextLevelReady() &&
                !GetEngine().Get<InputSystem>().ScriptPlaying())
                break;
            Step();
        }
        EXPECT_EQ(static_cast<int>(results.Results().size()), levels);
        for (const auto& line : log.Lines())
            if (line.text.starts_with("Level phase") || line.text.starts_with("Level result"))
                run.lines.push_back(line.text);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        run.results = results.Results();
        run.progress = ReadFile(dataDir.File("DefaultPlayerProgress.save"));
        run.recorded = GetEngine().Get<InputSystem>().Recorded();
        return run;
    }
};

TEST_F(BotTest, TheBotWinsEveryLevelOfTheProgressionAndAnIdlePlayerLosesEveryLevelPastTheSecond) {
    std::map<std::string, int> levels = ProgressionLevels();
    ASSERT_GE(levels.size(), 3u);
    int last = 0;
    for (const auto& [name, number] : levels) last = std::max(last, number);

    std::vector<LevelReportEntry> bot = PlayLevels(last, Bot::Style::Play);
    std::vector<LevelReportEntry> idle = PlayLevels(last, Bot::Style::Idle);
    ASSERT_EQ(static_cast<int>(bot.size()), last);
    ASSERT_EQ(static_cast<int>(idle.size()), last);
    for (const auto& [name, number] : levels) {
        const LevelReportEntry& b = bot[static_cast<std::size_t>(number - 1)];
        const LevelReportEntry& i = idle[static_cast<std::size_t>(number - 1)];
        EXPECT_EQ(b.name, name);
        EXPECT_EQ(b.number, number);
        EXPECT_TRUE(b.won) << name << ": the bot lost with " << b.killedPercent << "% killed at "
                           << (b.crowdOverDistance.empty() ? 0.0f : b.crowdOverDistance.back().x);
        EXPECT_GT(b.crowd, 1) << name;
        EXPECT_GT(b.killedPercent, 0) << name;
        EXPECT_GT(b.crowdOverDistance.size(), 2u) << name;
        EXPECT_EQ(i.name, name);
        if (number > 2) {
            EXPECT_FALSE(i.won) << name << ": an idle player won it";
        }
        EXPECT_EQ(i.alliesRescued, 0) << name;
    }
}

// A slow phone must not change how a level ends: the bot plays in game time (how far its finger
// moves, how often it chooses), the game moves the crowd in fixed steps, so the first three levels
// end alike at 6, 10, 30 and 60 frames a second. The crowd may differ by a runner or two (a finger
// sampled six times less often), never the result.
class BotFrameRateTest : public BotTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotFrameRateTest, TheFirstThreeLevelsEndAsTheyDoAtSixtyFramesASecond) {
    std::vector<LevelReportEntry> reference = PlayLevels(3, Bot::Style::Play, 1, 60);
    std::vector<LevelReportEntry> slow = PlayLevels(3, Bot::Style::Play, 1, GetParam());
    ASSERT_EQ(reference.size(), 3u);
    ASSERT_EQ(slow.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slow[i].name, reference[i].name);
        EXPECT_TRUE(reference[i].won) << reference[i].name;
        EXPECT_EQ(slow[i].won, reference[i].won) << slow[i].name << " at " << GetParam() << " fps";
        EXPECT_NEAR(slow[i].crowd, reference[i].crowd, std::max(2, reference[i].crowd / 5))
            << slow[i].name << " at " << GetParam() << " fps";
        EXPECT_NEAR(slow[i].seconds, reference[i].seconds, 0.5f) << slow[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, BotFrameRateTest, ::testing::Values(6, 10, 30),
                         [](const auto& test) { return std::to_string(test.param) + "fps"; });

// The levels get harder for a player who does not steer: the first three are won by holding the
// finger down, the rest ask for steering more and more, and the bot's crowd at the end shrinks
// from the first loop (Level01-10) to the second (Level11-20).
TEST_F(BotTest, HoldingWinsTheFirstLevelsOnlyWeavingFailsLaterAndTheBotWinsAllWithAShrinkingCrowd) {
    const std::vector<LevelReportEntry> hold = PlayLevels(20, Bot::Style::Hold);
    const std::vector<LevelReportEntry> weave = PlayLevels(20, Bot::Style::Weave);
    const std::vector<LevelReportEntry> bot = PlayLevels(20, Bot::Style::Play);
    ASSERT_EQ(hold.size(), 20u);
    ASSERT_EQ(weave.size(), 20u);
    ASSERT_EQ(bot.size(), 20u);
    auto lost = [](const std::vector<LevelReportEntry>& played, int first, int last) {
        int n = 0;
        for (int number = first; number <= last; ++number)
            n += played[static_cast<std::size_t>(number - 1)].won ? 0 : 1;
        return n;
    };
    for (int number = 1; number <= 3; ++number)
        EXPECT_TRUE(hold[static_cast<std::size_t>(number - 1)].won)
            << "a holding player loses Level0" << number;
    EXPECT_GE(lost(hold, 4, 10), 5) << "a holding player loses most of Level04-10";
    EXPECT_GE(lost(hold, 11, 20), 9) << "and nearly all of Level11-20";
    EXPECT_GE(lost(weave, 11, 20), 3) << "weaving without looking loses some of Level11-20";
    double firstLoop = 0, secondLoop = 0;
    for (const LevelReportEntry& e : bot) {
        EXPECT_TRUE(e.won) << e.name << ": the bot lost";
        EXPECT_EQ(e.player, "bot");
        (e.number <= 10 ? firstLoop : secondLoop) += e.crowd / 10.0;
    }
    EXPECT_LT(secondLoop, firstLoop - 2) << "the bot's crowd at the end shrinks from loop to loop";
    EXPECT_EQ(hold.front().player, "hold");
    EXPECT_EQ(weave.front().player, "weave");
}

// A player who weaves without looking swings the finger back and forth across every block of the
// twenty levels; whatever the rhythm and reach the seed draws, the head never stays pinned in
// front of a block: every level ends, none more than half a minute later than the longest of them
// run straight (Level20, about 55 s). Seeds 1-8 draw eight players; seed 86 swings the head into
// the narrow gap beside Level01's block and drags it on towards the track's edge there.
class WeaveEndsTest : public BotTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(WeaveEndsTest, EveryLevelComesToAResultWithoutTheHeadStandingAtABlock) {
    outcomeOnly = true;
    const std::vector<LevelReportEntry> weave = PlayLevels(20, Bot::Style::Weave, GetParam());
    ASSERT_EQ(weave.size(), 20u) << "player seed " << GetParam() << ": a level never ended";
    for (const LevelReportEntry& e : weave)
        EXPECT_LT(e.seconds, 90.0f) << e.name << " (player seed " << GetParam() << ") took " << e.seconds
                                    << " s";
}

INSTANTIATE_TEST_SUITE_P(PlayerSeeds, WeaveEndsTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 86u),
                         [](const auto& test) { return "Seed" + std::to_string(test.param); });

TEST_F(BotTest, ARecordedBotRunOfThreeLevelsReplaysToTheSamePhasesResultsAndSave) {
    Run played = PlayRun(3, nullptr);
    ASSERT_EQ(played.results.size(), 3u);
    ASSERT_FALSE(played.recorded.Empty());
    // Through the file format, as `--record` writes it and `--input-script` reads it.
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(played.recorded.ToJson(), script, error)) << error;
    ASSERT_EQ(script.Events().size(), played.recorded.Events().size());

    Run replayed = PlayRun(3, &script);
    EXPECT_EQ(replayed.lines, played.lines);
    ASSERT_EQ(replayed.results.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(replayed.results[i].levelName, played.results[i].levelName);
        EXPECT_EQ(replayed.results[i].endType, played.results[i].endType);
        EXPECT_EQ(replayed.results[i].crowd, played.results[i].crowd);
        EXPECT_EQ(replayed.results[i].killedPercent, played.results[i].killedPercent);
        EXPECT_EQ(replayed.results[i].score, played.results[i].score);
        EXPECT_FLOAT_EQ(replayed.results[i].seconds, played.results[i].seconds);
    }
    EXPECT_FALSE(played.progress.empty());
    EXPECT_EQ(replayed.progress, played.progress);
    // Recording a replay writes the same script again.
    EXPECT_EQ(replayed.recorded.ToJson(), played.recorded.ToJson());
}

// The headless application skips what nobody sees (posing, poses of animators, visibility of
// renderers no component is told about): three levels end in the same phases, results and save,
// from the same touches, as a run that works all of it out.
TEST_F(BotTest, ARunNobodyWatchesPlaysAsOneThatWorksOutEverything) {
    Run full = PlayRun(3, nullptr);
    outcomeOnly = true;
    Run lean = PlayRun(3, nullptr);
    ASSERT_EQ(full.results.size(), 3u);
    EXPECT_EQ(lean.lines, full.lines);
    ASSERT_EQ(lean.results.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lean.results[i].levelName, full.results[i].levelName);
        EXPECT_EQ(lean.results[i].endType, full.results[i].endType);
        EXPECT_EQ(lean.results[i].crowd, full.results[i].crowd);
        EXPECT_EQ(lean.results[i].killedPercent, full.results[i].killedPercent);
        EXPECT_EQ(lean.results[i].score, full.results[i].score);
        EXPECT_FLOAT_EQ(lean.results[i].seconds, full.results[i].seconds);
    }
    EXPECT_EQ(lean.progress, full.progress);
    EXPECT_EQ(lean.recorded.ToJson(), full.recorded.ToJson());
}

TEST_F(BotTest, TheBotTapsTheIntroThenHoldsOneFingerThatShootsAndLiftsItAfterPlay) {
    Boot();
    Bot bot(GetEngine());
    LevelResults results;
    auto& input = GetEngine().Get<InputSystem>();
    int playFrames = 0, heldFrames = 0, maxBullets = 0, touchesAfterPlay = 0;
    for (int frame = 0; frame < 60 * 120 && results.Results().empty(); ++frame) {
        Step();
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        if (!level) continue;
        if (level->State() == LevelSceneBase::States::Play) {
            ++playFrames;
            heldFrames += input.TouchCount() == 1 ? 1 : 0;
            if (auto* bullets = Gravik::Bullets::BulletManager::Instance())
                maxBullets = std::max(maxBullets, static_cast<int>(bullets->Bullets().size()));
        }
    }
    ASSERT_EQ(results.Results().size(), 1u);
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        touchesAfterPlay += input.TouchCount() > 0 && frame > 1 ? 1 : 0;
    }
    EXPECT_EQ(bot.Taps(), 1);
    EXPECT_GT(playFrames, 600);
    EXPECT_GE(heldFrames, playFrames - 3 - 2 * bot.Regrabs()) << "the finger stays down during play";
    EXPECT_GT(maxBullets, 0) << "the held finger shoots";
    EXPECT_EQ(touchesAfterPlay, 0) << "the finger is up once play is over";
}

// With an interstitial after every level and nothing closing by itself, both players close each
// ad by tapping its CLOSE button, and each is closed before the next level's play starts.
class BotAdsTest : public BotTest, public ::testing::WithParamInterface<Bot::Style> {
protected:
    ~BotAdsTest() override { BrelkTools::PlimoManager::Advertisement::showAdsEvery = showAdsEveryBefore; }
    const int showAdsEveryBefore = BrelkTools::PlimoManager::Advertisement::showAdsEvery;
};

TEST_P(BotAdsTest, EachAdIsClosedByATapBeforeTheNextLevelPlays) {
    LogCapture log;
    std::ofstream(dataDir.File("remote-config.json")) << R"({"values": {"InterEvery": 0}})";
    std::ofstream(dataDir.File("debug-ads.json")) << R"({"fillRate": 1, "latency": 0, "autoClose": -1})";
    RestartEngine();
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    const int levels = GetParam() == Bot::Style::Play ? 6 : 3;
    LevelRange range(1, levels);
    Bot bot(GetEngine(), GetParam());
    for (int frame = 0; frame < 60 * 120 * levels && !range.Done(); ++frame) Step();
    ASSERT_TRUE(range.Done());
    // The ad after the last level is closed too.
    for (int frame = 0;
         frame < 60 * 10 && GetEngine().FindObjectOfType<Brelk::Internal::DebugAds::DebugInterstitial>();
         ++frame)
        Step();
    EXPECT_EQ(GetEngine().FindObjectOfType<Brelk::Internal::DebugAds::DebugInterstitial>(), nullptr);
    std::vector<std::string> flow;
    for (const auto& line : log.Lines()) {
        const std::string& t = line.text;
        if (t.starts_with("Level phase Play")) flow.push_back("Play");
        if (t.find("[Interstitial] Show ->") != std::string::npos) flow.push_back("Show");
        if (t.find("[Interstitial] Completed ->") != std::string::npos) flow.push_back("Completed");
        if (t.find("[Interstitial] Failed ->") != std::string::npos) flow.push_back("Failed");
    }
    int shows = 0;
    for (std::size_t i = 0; i < flow.size(); ++i)
        // "Show" then "Failed": the network held it back (30 s since the last one), nothing shown.
        if (flow[i] == "Show" && !(i + 1 < flow.size() && flow[i + 1] == "Failed")) {
            ++shows;
            EXPECT_TRUE(i + 1 < flow.size() && flow[i + 1] == "Completed")
                << "ad " << shows << " was not closed";
        }
    EXPECT_EQ(std::count(flow.begin(), flow.end(), "Play"), levels);
    EXPECT_EQ(bot.AdsClosed(), shows);
    if (GetParam() == Bot::Style::Play) {
        // Levels longer than the network's 30 s between ads: one after every level.
        EXPECT_EQ(shows, levels);
    } else {
        // Levels lost quicker than that: the network holds some back.
        EXPECT_GE(shows, 1);
    }
    EXPECT_EQ(log.Count("Debug ads: the interstitial is refused, an ad is already on screen"), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, BotAdsTest, ::testing::Values(Bot::Style::Play, Bot::Style::Idle),
                         [](const ::testing::TestParamInfo<Bot::Style>& p) {
                             return std::string(p.param == Bot::Style::Play ? "Player" : "IdlePlayer");
                         });

TEST_F(BotTest, RecordingLeavesOutAFingerAlreadyDownAndKeepsTheOthers) {
    auto& input = GetEngine().Get<InputSystem>();
    input.FeedFinger(7, TouchPhase::Began, 10, 10);
    Step();
    input.StartRecording();
    input.FeedFinger(7, TouchPhase::Moved, 20, 10);
    input.FeedFinger(8, TouchPhase::Began, 100, 200);
    Step();
    input.FeedFinger(7, TouchPhase::Ended, 20, 10);
    input.FeedFinger(8, TouchPhase::Moved, 110.25f, 200);
    Step();
    input.FeedFinger(8, TouchPhase::Ended, 110.25f, 200);
    Step(2);
    const auto& events = input.Recorded().Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(events[1].position.x, 110.25f);
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    EXPECT_LT(events[0].frame, events[1].frame);
    for (const auto& e : events) EXPECT_EQ(e.finger, events[0].finger);
    InputScript parsed;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(input.Recorded().ToJson(), parsed, error)) << error;
}

// What the hold and weave players do with the finger during one level's play.
struct FingerCase {
    const char* name;
    Bot::Style style;
    std::uint32_t seed;
};

class PlayerModelTest : public BotTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(PlayerModelTest, HoldKeepsTheFingerStillAndWeaveSweepsItSideToSide) {
    Boot();
    Bot bot(GetEngine(), GetParam().style, GetParam().seed);
    LevelResults results;
    auto& input = GetEngine().Get<InputSystem>();
    const float width = static_cast<float>(GetEngine().ScreenData().width);
    int playFrames = 0, heldFrames = 0, turns = 0, lastDirection = 0;
    float least = 1e9f, most = -1e9f, previous = -1;
    for (int frame = 0; frame < 60 * 120 && results.Results().empty(); ++frame) {
        Step();
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        if (!level || level->State() != LevelSceneBase::States::Play) continue;
        ++playFrames;
        if (input.TouchCount() != 1) continue;
        ++heldFrames;
        const float x = input.GetTouch(0).position.x / width;
        least = std::min(least, x);
        most = std::max(most, x);
        if (previous >= 0 && x != previous) {
            int direction = x > previous ? 1 : -1;
            turns += lastDirection != 0 && direction != lastDirection ? 1 : 0;
            lastDirection = direction;
        }
        previous = x;
    }
    ASSERT_EQ(results.Results().size(), 1u);
    EXPECT_EQ(bot.Taps(), 1);
    EXPECT_GT(playFrames, 100);
    EXPECT_GE(heldFrames, playFrames - 1) << "the finger stays down through play";
    if (GetParam().style == Bot::Style::Hold) {
        EXPECT_EQ(least, most) << "a holding player never drags";
    } else {
        EXPECT_GT(most - least, 0.3f) << "the weave sweeps the glass";
        const float seconds = static_cast<float>(playFrames) / 60.0f;
        EXPECT_GE(turns, static_cast<int>(seconds / bot.WeavePeriod() * 2) - 2)
            << "it turns back twice a period, whatever lies ahead";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PlayerModelTest,
                         ::testing::Values(FingerCase{"Hold", Bot::Style::Hold, 1},
                                           FingerCase{"Weave", Bot::Style::Weave, 1},
                                           FingerCase{"WeaveOtherSeed", Bot::Style::Weave, 7}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlayerModelNames, EachStyleHasANameTheCommandLineReadsBack) {
    for (Bot::Style style : {Bot::Style::Play, Bot::Style::Idle, Bot::Style::Hold, Bot::Style::Weave}) {
        Bot::Style read = Bot::Style::Idle;
        ASSERT_TRUE(Bot::ParseStyle(Bot::StyleName(style), read)) << Bot::StyleName(style);
        EXPECT_EQ(read, style);
    }
    EXPECT_STREQ(Bot::StyleName(Bot::Style::Play), "bot");
    Bot::Style read = Bot::Style::Idle;
    EXPECT_FALSE(Bot::ParseStyle("Hold", read));
    EXPECT_FALSE(Bot::ParseStyle("", read));
}

TEST_F(BotTest, TheSeedVariesTheWeaveAndTheSameSeedPlaysTheSameWay) {
    Boot();
    Bot a(GetEngine(), Bot::Style::Weave, 1), b(GetEngine(), Bot::Style::Weave, 2),
        c(GetEngine(), Bot::Style::Weave, 1);
    EXPECT_TRUE(a.WeavePeriod() != b.WeavePeriod() || a.WeaveReach() != b.WeaveReach());
    EXPECT_EQ(a.WeavePeriod(), c.WeavePeriod());
    EXPECT_EQ(a.WeaveReach(), c.WeaveReach());
}

TEST_F(BotTest, AReportOfSeveralPlayersKeepsWhoPlayedEachLevelAndCountsEachPlayer) {
    LevelReport report;
    for (Bot::Style style : {Bot::Style::Hold, Bot::Style::Play}) {
        Boot();
        report.SetPlayer(Bot::StyleName(style), 3);
        LevelRange range(1, 1);
        Bot bot(GetEngine(), style, 3);
        for (int frame = 0; frame < 60 * 120 && !range.Done(); ++frame) Step();
    }
    ASSERT_EQ(report.Levels().size(), 2u);
    EXPECT_EQ(report.Players(), (std::vector<std::string>{"hold", "bot"}));
    nlohmann::json json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["levels"][0]["player"], "hold");
    EXPECT_EQ(json["levels"][0]["playerSeed"], 3);
    EXPECT_EQ(json["levels"][1]["player"], "bot");
    ASSERT_EQ(json["players"].size(), 2u);
    EXPECT_EQ(json["players"][1]["player"], "bot");
    EXPECT_EQ(json["players"][1]["won"], 1);
    const std::string table = report.Table();
    EXPECT_NE(table.find("hold  Level 1 (Level01)"), std::string::npos) << table;
    EXPECT_NE(table.find("bot   1 level: 1 won, 0 lost"), std::string::npos) << table;

    // The chart: a row per player above the crowd at each level's end.
    std::vector<unsigned char> rgba;
    report.DrawChart(1200, 850, rgba);
    auto count = [&](unsigned char r, unsigned char g, unsigned char b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            n += rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(60, 170, 80), 1000) << "a won cell for each player who won";
    EXPECT_GT(count(0, 130, 200), 0) << "the first player's line";
}

struct ChartPathCase {
    const char* name;
    const char* path;
    const char* chart;
};

class ChartPathTest : public ::testing::TestWithParam<ChartPathCase> {};

TEST_P(ChartPathTest, TheChartGoesBesideTheReport) {
    EXPECT_EQ(LevelReport::ChartPath(GetParam().path), GetParam().chart);
}

INSTANTIATE_TEST_SUITE_P(Paths, ChartPathTest,
                         ::testing::Values(ChartPathCase{"Json", "out/report.json", "out/report.png"},
                                           ChartPathCase{"Csv", "report.csv", "report.png"},
                                           ChartPathCase{"NoExtension", "out/report", "out/report.png"},
                                           ChartPathCase{"DotInFolder", "out.d/report", "out.d/report.png"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BotTest, AReportIsWrittenAsJsonOrCsvWithAChartAndAFailedWriteIsOneErrorLine) {
    Boot();
    LevelReport report;
    LevelRange range(1, 2);
    Bot bot(GetEngine());
    for (int frame = 0; frame < 60 * 240 && !range.Done(); ++frame) Step();
    ASSERT_EQ(report.Levels().size(), 2u);

    ASSERT_TRUE(report.Write(dataDir.File("r.json")));
    nlohmann::json json = nlohmann::json::parse(ReadFile(dataDir.File("r.json")));
    ASSERT_EQ(json["levels"].size(), 2u);
    EXPECT_EQ(json["levels"][0]["name"], "Level01");
    EXPECT_EQ(json["levels"][1]["number"], 2);
    EXPECT_EQ(json["won"].get<int>() + json["lost"].get<int>(), 2);
    for (const char* key :
         {"result", "seconds", "crowd", "killedPercent", "alliesRescued", "crowdOverDistance"})
        EXPECT_TRUE(json["levels"][0].contains(key)) << key;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(ReadImage(dataDir.File("r.png"), width, height, rgba));
    EXPECT_EQ(width, 1200);
    EXPECT_EQ(height, 780) << "the curves and, above them, one row of won and lost levels";
    // The two levels' colours are in the picture.
    auto has = [&](unsigned char r, unsigned char g, unsigned char b) {
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b) return true;
        return false;
    };
    EXPECT_TRUE(has(230, 25, 75));
    EXPECT_TRUE(has(60, 180, 75));

    ASSERT_TRUE(report.Write(dataDir.File("r.csv")));
    std::string csv = ReadFile(dataDir.File("r.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_EQ(
        csv.rfind(
            "number,name,result,seconds,crowd,killedPercent,alliesRescued,player,playerSeed\n1,Level01,", 0),
        0u);

    // Below a file, no folder can be made.
    LogCapture log;
    EXPECT_FALSE(report.Write(dataDir.File("r.csv/r.json")));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("r.csv/r.png")));
}

} // namespace
