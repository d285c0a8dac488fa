// What a player sees and touches around a run on the shipped game: the run overlay in play (level,
// progress, score), the level on the intro, and the intro's sound and vibration switches, tapped
// where they are drawn through the input system.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "design/Bot.h"
#include "game/Game.h"
#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "services/EasyAudio.h"
#include "support/EngineFixture.h"
#include "ui/InGame.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"
#include "ui/PlayerSettingSwitch.h"
#include "ui/TrackProgress.h"

using namespace Platform;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// search for a setting in a save that was not written finds nothing and the check fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HudTest : public Testing::EngineTest {
protected:
    // The ASSERT macros return from this function only, not from the test that called it. The
    // tests therefore assert on the intro right after booting, before they use anything from the
    // scene.
    void Boot() {
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }
    // The lookup result is dereferenced without a check, so the scene must be loaded first.
    BrelkTools::Menus::MenuManager& Menus() { return *FindObjectOfType<BrelkTools::Menus::MenuManager>(); }
    /// The text of the object named `name` under `root` (active or not).
    static std::string TextOf(const GameObject& root, const std::string& name) {
        // The first match in the collected order wins. A missing object yields a placeholder such
        // as "(no Level)", so the failed comparison names what was not found.
        std::vector<Text*> texts;
        root.GetComponentsInChildren(texts, true);
        for (Text* t : texts)
            if (t->GetGameObject().Name() == name) return t->GetText();
        return "(no " + name + ")";
    }
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230). The object must carry a RectTransform.
    static Vec2 Centre(const GameObject& object) {
        Vec3 c[4];
        object.GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    /// Waits until a finger at `at` would land on `target` (no transition's blocker over it), then
    /// taps there.
    void TapOn(const GameObject& target) {
        // The point is taken once, before the wait, so the target must already be where it will be
        // tapped.
        const Vec2 at = Centre(target);
        // Waits at most 300 frames. Running out does not fail here: the tap is still sent, and the
        // caller's checks on its effect have to catch a miss.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            CanvasHit hit = GetEngine().Get<CanvasSystem>().Raycast(at);
            // The raycast may hit a graphic nested below the target, so the hit is accepted by
            // ancestry and not by identity.
            if (hit && hit.Object()->GetTransform().IsChildOf(target.GetTransform())) break;
            Step();
        }
        Tap(at);
    }
    // Press and release share finger id 9, which makes them one touch, and a frame runs between
    // them so that each is seen in its own step. The last step lets the release take effect before
    // the caller checks anything.
    void Tap(Vec2 at) {
        auto& input = GetEngine().Get<InputSystem>();
        input.FeedFinger(9, TouchPhase::Began, at.x, at.y);
        Step();
        input.FeedFinger(9, TouchPhase::Ended, at.x, at.y);
        Step();
    }
    /// Steps until the intro waits for its tap.
    ::Menus::IntroSimple* WaitForIntro() {
        ::Menus::IntroSimple* intro = Menus().MenuList().IntroSimple();
        for (int frame = 0; frame < 60 * 10 && !(intro && intro->IsDisplayed() && intro->IsListening());
             ++frame)
            Step();
        // Null means there is no intro or it is not on display, so callers assert on the result
        // before using it.
        return intro && intro->IsDisplayed() ? intro : nullptr;
    }
    ::Menus::PlayerSettingSwitch* Switch(::Menus::PlayerSettingSwitch::Settings which) {
        std::vector<::Menus::PlayerSettingSwitch*> all;
        GetEngine().FindObjectsOfType(all);
        for (auto* s : all)
            if (s->setting == which) return s;
        return nullptr;
    }
};

TEST_F(HudTest, TheRunOverlayShowsTheLevelProgressAndScoreInPlayAndGoesAtTheEnd) {
    Boot();
    ::Menus::IntroSimple* intro = WaitForIntro();
    ASSERT_NE(intro, nullptr);
    ::Menus::InGame* inGame = Menus().MenuList().InGame();
    ASSERT_NE(inGame, nullptr);
    EXPECT_FALSE(inGame->IsDisplayed()) << "not before play";
    EXPECT_EQ(TextOf(intro->GetGameObject(), "Level"), "LEVEL 1");

    Gravik::Bot::Bot bot(GetEngine());
    // Created before the run so that it is there when the run ends. Its list stays empty until
    // then, which is what keeps the loop below going.
    Gravik::Levels::LevelResults results;
    // These flags latch: one good frame is enough, since a pop lasts only a moment and the score
    // keeps changing.
    bool shownInPlay = false, scoreSeen = false, popSeen = false;
    // -1 means not sampled yet. If the run never gets far enough, the value stays negative and the
    // checks after the loop fail.
    float progressMid = -1, progressLate = -1;
    for (int frame = 0; frame < 60 * 120 && results.Results().empty(); ++frame) {
        Step();
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        if (!level || level->State() != LevelSceneBase::States::Play) continue;
        // A member that joins pops: its figure swells for a moment.
        for (const auto& ref : level->PlayerController()->PlayerVisuals())
            if (const auto* member = ref.Get())
                if (const Transform* rig = member->GetTransform().Find("Rig"))
                    popSeen |= rig->LocalScale().x > 1.15f;
        // Comes after the pop check, so pops count even in frames where the overlay is hidden.
        if (!inGame->IsDisplayed()) continue;
        shownInPlay = true;
        const std::string score = TextOf(inGame->GetGameObject(), "Score");
        // "007" passes, while "7" and "000" do not. The placeholder for a missing label is longer
        // than three characters, so it cannot pass either.
        scoreSeen |= score.size() == 3 && score != "000";
        auto* bar = inGame->GetGameObject().GetComponentInChildren<::Menus::TrackProgress>();
        ASSERT_NE(bar, nullptr);
        // The bar's right anchor is its filled share of the parent's width, so 0.5 is half full.
        const float fill = bar->fill ? bar->fill->AnchorMax().x : -1;
        // Only the first frame beyond each distance is kept, because a stored fill is no longer
        // below zero.
        if (level->PlayerController()->OnSplineDistance() > 60 && progressMid < 0) progressMid = fill;
        if (level->PlayerController()->OnSplineDistance() > 200 && progressLate < 0) progressLate = fill;
    }
    // Tells a finished run from a loop that ran out of its 7200 frames.
    ASSERT_EQ(results.Results().size(), 1u);
    EXPECT_TRUE(shownInPlay);
    EXPECT_TRUE(popSeen) << "the allies joining pop";
    EXPECT_TRUE(scoreSeen) << "the score in \"000\" form, counting up";
    EXPECT_EQ(TextOf(inGame->GetGameObject(), "Level"), "LEVEL 1");
    EXPECT_GT(progressMid, 0.2f);
    EXPECT_GT(progressLate, progressMid) << "the bar fills as the head runs";
    EXPECT_LE(progressLate, 1.0f);
    Step(60);
    EXPECT_FALSE(inGame->IsDisplayed()) << "gone once the run is over";
    // The next intro counts on.
    ::Menus::IntroSimple* next = WaitForIntro();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(TextOf(next->GetGameObject(), "Level"), "LEVEL 2");
}

TEST_F(HudTest, TheIntroSwitchesTurnSoundAndVibrationOffAtOnceAndSaveThemWithoutStartingPlay) {
    Boot();
    ::Menus::IntroSimple* intro = WaitForIntro();
    ASSERT_NE(intro, nullptr);
    auto* sound = Switch(::Menus::PlayerSettingSwitch::Settings::Sound);
    auto* vibration = Switch(::Menus::PlayerSettingSwitch::Settings::Vibration);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(vibration, nullptr);
    // Fixes the starting state, so that the "OFF" below is proved to come from the tap.
    EXPECT_EQ(TextOf(sound->GetGameObject(), "Sound State"), "ON");

    TapOn(sound->GetGameObject());
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->GetPlayerSetting().SoundEnabled());
    EXPECT_EQ(TextOf(sound->GetGameObject(), "Sound State"), "OFF");
    EXPECT_NE(ReadFile(dataDir.File("DefaultPlayerSetting.save")).find("\"soundEnabled\":false"),
              std::string::npos)
        << "saved at once";
    Step();
    auto* audio = BrelkTools::EasyAudios::EasyAudio::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->AppliedVolume(), 0) << "every voice silenced at once";
    EXPECT_TRUE(intro->IsDisplayed()) << "a tap on a switch does not start the level";
    EXPECT_EQ(LevelSceneDefault::Instance()->State(), LevelSceneBase::States::Intro);

    TapOn(vibration->GetGameObject());
    EXPECT_FALSE(game->GetPlayerSetting().VibratorEnabled());
    EXPECT_NE(ReadFile(dataDir.File("DefaultPlayerSetting.save")).find("\"vibratorEnabled\":false"),
              std::string::npos);

    // A tap anywhere else starts play; the level runs without a single pulse.
    {
        // A baseline is compared instead of zero, since pulses from before the switch was turned
        // off may already be counted. The block also ends the bot and the results before the
        // engine restarts.
        const std::uint64_t pulsesBefore = Sdk::SdkServices::Current().Haptics().Count();
        Gravik::Bot::Bot bot(GetEngine());
        Gravik::Levels::LevelResults results;
        for (int frame = 0; frame < 60 * 120 && results.Results().empty(); ++frame) Step();
        // Without this, a run that never finished would pass the pulse check below.
        ASSERT_EQ(results.Results().size(), 1u);
        EXPECT_EQ(Sdk::SdkServices::Current().Haptics().Count(), pulsesBefore) << "vibration off: no pulse";
    }

    // A fresh start of the game reads the switches back from the save.
    RestartEngine();
    // The objects found earlier belonged to the engine before the restart, so the game and the
    // switch are looked up again from here on.
    Boot();
    ASSERT_NE(WaitForIntro(), nullptr);
    EXPECT_FALSE(NimbGame::Games::Game::Instance()->GetPlayerSetting().SoundEnabled());
    auto* again = Switch(::Menus::PlayerSettingSwitch::Settings::Sound);
    ASSERT_NE(again, nullptr);
    // State and label are checked separately, as the saved value has to reach both.
    EXPECT_FALSE(again->buttonSwitch->State());
    EXPECT_EQ(TextOf(again->GetGameObject(), "Sound State"), "OFF");
    // And the switch turns it back on.
    TapOn(again->GetGameObject());
    EXPECT_TRUE(NimbGame::Games::Game::Instance()->GetPlayerSetting().SoundEnabled());
}

} // namespace
