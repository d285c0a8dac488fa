// The game as it ships, played end to end headless through the input system's feed API: the
// shipped game scene, levels, prefabs and input scripts.
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/LevelData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Files.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkServices.h"
#include "run/combat/BulletManager.h"
#include "run/combat/Opponent.h"
#include "run/combat/OpponentManager.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

using namespace Platform;
using Gravik::Levels::LevelResult;
using Gravik::Levels::LevelResults;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using NimbGame::Games::Game;
using States = LevelSceneBase::States;
using EndTypes = LevelSceneBase::EndTypes;

namespace {

// A file that cannot be opened gives an empty string, not an error. A check that some text is
// absent therefore passes on a missing file too.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// PlayLevel01 chains the other helpers: it boots, starts an input script and steps until the next
// level is ready, filling a Watched on the way. The tests then judge the Watched, the log and the
// files in dataDir.
class GamePlayTest : public Testing::EngineTest {
protected:
    // The data folder survives the restart, so a save left by an earlier run in the same test
    // decides which level comes up. The ads file is written first, so that it is there when the
    // engine restarts.
    void Boot(const std::string& content = {}) {
        // Nobody taps an ad's CLOSE in a scripted run: the stand-in closes its own after its timer.
        std::ofstream(dataDir.File("debug-ads.json")) << R"({"autoClose": 0})";
        RestartEngine(content);
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }

    // Scripts are read from the repository's content even when the engine was booted on a changed
    // copy of it.
    void PlayScript(const std::string& name) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Load(Testing::RepoContent() + "/scripts/" + name, script, error)) << error;
        GetEngine().Get<InputSystem>().PlayScript(std::move(script));
    }

    /// Steps frames until `done` holds (at most `seconds` of game time); `each` runs after every frame.
    bool StepUntil(const std::function<bool()>& done, float seconds = 120,
                   const std::function<void()>& each = nullptr) {
        // Seconds are counted as 60 frames each, so the default of 120 allows 7200 frames. `done`
        // is tested before a step, so a condition that already holds costs no frame, and `each`
        // has seen the frame that made it true.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
            if (each) each();
        }
        // The loop tests before it steps, so the last frame still needs this look.
        return done();
    }

    static LevelSceneDefault* Level() { return LevelSceneDefault::Instance(); }
    // False while no level exists, which lets it be polled during a level change.
    static bool InState(States s) { return Level() && Level()->State() == s; }
    static std::string LevelName() {
        Game* game = Game::Instance();
        return game && game->GetLevelData() ? game->GetLevelData()->Name() : "none";
    }
    // `get` is a plain function pointer, so only lambdas without captures can be passed. The menu
    // is looked up anew on every call, and null comes back while there is no manager.
    static BrelkTools::Menus::Menu*
    MenuOf(BrelkTools::Menus::Menu* (*get)(const BrelkTools::Menus::MenuList&)) {
        auto* manager = BrelkTools::Menus::MenuManager::Instance();
        return manager ? get(manager->MenuList()) : nullptr;
    }
    static bool Displayed(BrelkTools::Menus::Menu* menu) { return menu && menu->IsDisplayed(); }
    // Counts 0 when the level or its controller is missing, so it can be sampled on every frame,
    // between levels too.
    static int Crowd() {
        return Level() && Level()->PlayerController() ? Level()->PlayerController()->PlayerVisualCount() : 0;
    }
    std::string Progress() { return ReadFile(dataDir.File("DefaultPlayerProgress.save")); }

    /// What a scripted run of Level01 went through.
    struct Watched {
        std::vector<LevelResult> results;
        int maxCrowd = 0;
        int maxBullets = 0;
        bool winShown = false, failShown = false, curtainAfterEnd = false;
        std::string progressAtEnd = "unset";
        std::string nextLevel;
        std::map<std::string, int> sounds; ///< clips started, by path
        float loudest = 0;                 ///< the highest volume the output was given
    };

    /// Counts what the silent output was asked to play since the last call, then forgets it.
    static void CollectSounds(Watched& w) {
        // The calls are cleared at the end because this runs after every frame; otherwise a clip
        // started once would be counted again on each later frame. Volume changes count towards
        // `loudest` as well as starts, since a sound may begin quietly and be turned up later.
        HeadlessAudioOutput* output = Engine::Current().Get<AudioSystem>().Headless();
        if (!output) return;
        for (const HeadlessAudioOutput::Call& call : output->Calls()) {
            if (call.op == HeadlessAudioOutput::Op::Play) ++w.sounds[call.clip];
            if (call.op == HeadlessAudioOutput::Op::Play || call.op == HeadlessAudioOutput::Op::Volume)
                w.loudest = std::max(w.loudest, call.volume);
        }
        output->ClearCalls();
    }

    // Returns with the game at the next level, or with whatever was gathered when the 200 seconds
    // (12000 frames) ran out. The timeout is an EXPECT because ASSERT cannot be used in a function
    // that returns a value, so a test must assert the number of results before it reads
    // results[0].
    Watched PlayLevel01(const std::string& script, const std::string& content = {}) {
        Watched w;
        Boot(content);
        PlayScript(script);
        LevelResults levels;
        bool ended = false;
        auto background = [] {
            return MenuOf([](const auto& l) -> BrelkTools::Menus::Menu* { return l.Background(); });
        };
        auto win = [] { return MenuOf([](const auto& l) -> BrelkTools::Menus::Menu* { return l.Win(); }); };
        auto fail = [] { return MenuOf([](const auto& l) -> BrelkTools::Menus::Menu* { return l.Fail(); }); };
        bool done = StepUntil([&] { return levels.NextLevelReady(); }, 200,
                              [&] {
                                  // The peaks and the shown flags are gathered frame by frame
                                  // because the crowd, the bullets and the end screens of this
                                  // level may be gone by the time the run stops.
                                  w.maxCrowd = std::max(w.maxCrowd, Crowd());
                                  CollectSounds(w);
                                  if (auto* bullets = Gravik::Bullets::BulletManager::Instance())
                                      w.maxBullets =
                                          std::max(w.maxBullets, static_cast<int>(bullets->Bullets().size()));
                                  w.winShown |= Displayed(win());
                                  w.failShown |= Displayed(fail());
                                  // Latches on the first frame that has a result. The curtain is
                                  // also drawn while the game starts, so its display only counts
                                  // from here on.
                                  if (!ended && !levels.Results().empty()) {
                                      ended = true;
                                      w.progressAtEnd = Progress();
                                  }
                                  if (ended) w.curtainAfterEnd |= Displayed(background());
                              });
        EXPECT_TRUE(done) << "no level result within 200 s";
        w.results = levels.Results();
        w.nextLevel = LevelName();
        return w;
    }
};

TEST_F(GamePlayTest, TheWinningScriptWinsLevel01AndTheNextLevelLoadsBehindTheCurtain) {
    LogCapture log;
    Watched w = PlayLevel01("Level01Win.json");
    ASSERT_EQ(w.results.size(), 1u);
    const LevelResult& r = w.results[0];
    EXPECT_EQ(r.levelName, "Level01");
    EXPECT_EQ(r.levelNumber, 1);
    EXPECT_EQ(r.endType, EndTypes::Win);
    EXPECT_GT(w.maxCrowd, 5) << "allies joined";
    EXPECT_GT(r.crowd, 1);
    EXPECT_GT(r.killedPercent, 50) << "opponents fell";
    EXPECT_GE(r.seconds, 20.0f);
    EXPECT_LE(r.seconds, 40.0f);
    EXPECT_GT(w.maxBullets, 0) << "holding the finger shot";
    EXPECT_TRUE(w.winShown);
    EXPECT_FALSE(w.failShown);
    EXPECT_TRUE(w.curtainAfterEnd) << "the next level loads behind the curtain";
    // The save holds the number 1 after the win; a later boot on the same data comes up at
    // Level02.
    EXPECT_NE(Progress().find("\"level\":1"), std::string::npos) << "the win is saved";
    EXPECT_EQ(w.nextLevel, "Level02");
    EXPECT_TRUE(InState(States::Intro));
    // The closing bracket is left off so that a line matches whatever follows the level's name.
    // One of each means that no phase was repeated, and the last entry shows that the next level
    // got as far as its intro.
    for (const char* phase :
         {"Level phase Load (Level01", "Level phase Intro (Level01", "Level phase Play (Level01",
          "Level phase Outro (Level01", "Level phase End (Level01", "Level phase Unload (Level01",
          "Level phase Intro (Level02"})
        EXPECT_EQ(log.Count(phase), 1) << phase;
    EXPECT_EQ(log.Count("Level result: level 1 (Level01) Win"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GamePlayTest, TheLosingScriptLosesLevel01ShowsFailAndPlaysItAgain) {
    LogCapture log;
    Watched w = PlayLevel01("Level01Lose.json");
    ASSERT_EQ(w.results.size(), 1u);
    const LevelResult& r = w.results[0];
    EXPECT_EQ(r.endType, EndTypes::Lose);
    EXPECT_EQ(r.crowd, 0);
    EXPECT_TRUE(w.failShown);
    EXPECT_FALSE(w.winShown);
    EXPECT_TRUE(w.curtainAfterEnd);
    EXPECT_EQ(w.nextLevel, "Level01") << "the same level again";
    // Holds both when the save has another number and when no save was written, as a missing file
    // reads as empty.
    EXPECT_EQ(Progress().find("\"level\":1"), std::string::npos) << "a lost level is never saved as won";
    // A loss goes to the end without an outro. The two intros counted next are the first attempt
    // and the replay.
    EXPECT_EQ(log.Count("Level phase Outro (Level01"), 0);
    EXPECT_EQ(log.Count("Level phase Intro (Level01"), 2);
    EXPECT_EQ(log.Count("Level result: level 1 (Level01) Lose"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GamePlayTest, ASecondRunOnTheSameDataStartsAtTheNextLevelAfterAWin) {
    Watched w = PlayLevel01("Level01Win.json");
    ASSERT_EQ(w.results.size(), 1u);
    ASSERT_EQ(w.results[0].endType, EndTypes::Win);
    std::string analytics = ReadFile(dataDir.File("analytics.jsonl"));
    for (const char* text : {"Level_0000", "KilledPercent", "AllySaved", "FingerOn"})
        EXPECT_NE(analytics.find(text), std::string::npos) << text << " in\n" << analytics;
    // No script is played after this boot, so nothing taps and the level can be caught in its
    // intro.
    Boot();
    EXPECT_TRUE(StepUntil([] { return InState(States::Intro); }, 10));
    EXPECT_EQ(LevelName(), "Level02");
}

TEST_F(GamePlayTest, ALevelWithAnEmptyAnalyticsIdSendsItsLevelKeysButNoIdKeys) {
    // The shipped content, with Level01's analytics id left empty by its designer.
    Testing::TempDir content;
    // Works on a copy so that the repository's own level file stays untouched.
    std::filesystem::copy(Testing::RepoContent(), content.Path(), std::filesystem::copy_options::recursive);
    const std::string asset = content.File("resources/levels/Level01.json");
    std::string text = ReadFile(asset);
    const std::string id = "\"analyticsId\": \"Level01\"";
    // Must stop the test when the text is missing: replace() at npos would throw
    // std::out_of_range.
    ASSERT_NE(text.find(id), std::string::npos) << text;
    text.replace(text.find(id), id.size(), "\"analyticsId\": \"\"");
    ASSERT_TRUE(Files::WriteAtomic(asset, text));

    Watched w = PlayLevel01("Level01Win.json", content.Path());
    ASSERT_EQ(w.results.size(), 1u);
    std::string analytics = ReadFile(dataDir.File("analytics.jsonl"));
    // These keys are looked for first, so the absence of "LvlId_" below cannot pass merely because
    // the analytics file is empty or missing.
    for (const char* sent : {R"("status":"Start","progression":["Level_0000"])",
                             R"("status":"Complete","progression":["Level_0000"])", "KilledPercent"})
        EXPECT_NE(analytics.find(sent), std::string::npos) << sent << " in\n" << analytics;
    EXPECT_EQ(analytics.find("LvlId_"), std::string::npos) << analytics;
}

TEST_F(GamePlayTest, TheSameScriptPlaysTheSameRunTwice) {
    Watched first = PlayLevel01("Level01Win.json");
    // Without this the win just saved would start the second run at Level02, and the two runs
    // would not be comparable.
    std::filesystem::remove(dataDir.File("DefaultPlayerProgress.save"));
    Watched second = PlayLevel01("Level01Win.json");
    ASSERT_EQ(first.results.size(), 1u);
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(first.results[0].crowd, second.results[0].crowd);
    EXPECT_EQ(first.results[0].killedPercent, second.results[0].killedPercent);
    EXPECT_EQ(first.results[0].score, second.results[0].score);
    EXPECT_FLOAT_EQ(first.results[0].seconds, second.results[0].seconds);
}

TEST_F(GamePlayTest, TheRunIsHeardThroughTheGamesSounds) {
    Watched won = PlayLevel01("Level01Win.json");
    // Indexing the map gives 0 for a clip that was never started, so a missing sound fails here as
    // a plain count.
    for (const char* clip : {"sounds/MusicLoop.ogg", "sounds/Shoot.wav", "sounds/Hit.wav", "sounds/Join.wav"})
        EXPECT_GT(won.sounds[clip], 0) << clip;
    // One start for the whole run, though a second level was loaded in it: a level change does not
    // start the music again.
    EXPECT_EQ(won.sounds["sounds/MusicLoop.ogg"], 1) << "the music loops from the start";
    EXPECT_EQ(won.sounds["sounds/Win.wav"], 1);
    EXPECT_EQ(won.sounds["sounds/Lose.wav"], 0);
    EXPECT_GT(won.loudest, 0.0f);
    // Drops the saved win so that the losing script meets Level01, the level it was made for.
    std::filesystem::remove(dataDir.File("DefaultPlayerProgress.save"));
    Watched lost = PlayLevel01("Level01Lose.json");
    EXPECT_GT(lost.sounds["sounds/Explosion.wav"], 0) << "opponents ran into the crowd";
    EXPECT_EQ(lost.sounds["sounds/Lose.wav"], 1);
    EXPECT_EQ(lost.sounds["sounds/Win.wav"], 0);
}

TEST_F(GamePlayTest, WithTheSoundSwitchOffNothingIsHeard) {
    // Written before the run boots, so the switches are off from the game's start.
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("DefaultPlayerSetting.save"),
                                   R"({"soundEnabled":false,"vibratorEnabled":false})"));
    Watched w = PlayLevel01("Level01Win.json");
    ASSERT_EQ(w.results.size(), 1u);
    // Shows that clips were really started, so a loudest volume of 0 means they were muted and not
    // that nothing played.
    EXPECT_GT(w.sounds["sounds/Shoot.wav"], 0) << "the sounds still run, silently";
    EXPECT_EQ(w.loudest, 0.0f);
    EXPECT_EQ(Platform::Sdk::SdkServices::Current().Haptics().Count(), 0u) << "and nothing vibrates";
}

} // namespace
