// The shipped fail screen's rewarded offer, played headless through the input system: a video
// watched to its end skips the lost level, no video grants nothing and the same level comes back.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/LevelDataScene.h"
#include "platform/engine/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/DebugInterstitial.h"
#include "services/RewardedButton.h"
#include "services/RewardedSkipLevel.h"
#include "support/EngineFixture.h"
#include "ui/MenuManager.h"

namespace {

using Brelk::Internal::DebugAds::DebugInterstitial;
using BrelkTools::PlimoManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite;
using Gravik::Games::RewardedSkipLevel;

// Each test starts the shipped game with its own ad settings, loses Level01 by script and then
// answers the offer by tapping at the centre of what is on screen. LoseLevel01 must come first,
// since it restarts the engine and returns true only when both the fail menu and the rewarded
// button can be found. From there the tests watch the offer, the video overlay and the player's
// progress together. WaitForLevel closes each test by stepping until the expected scene is loaded
// and the fail screen is gone.
class RewardedSkipPlayTest : public Testing::EngineTest {
protected:
    /// Starts the shipped game with the stand-in network set by `debugAds`, loses Level01 with the
    /// losing script and steps until the fail screen is up; true when it came.
    bool LoseLevel01(const std::string& debugAds) {
        // The temporary stream is closed at the end of this statement, so the settings are
        // complete on disk before the engine restarts and the startup hooks run.
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        RestartEngine();
        // These are EXPECTs because gtest's ASSERT macros return without a value and do not
        // compile in a function returning bool.
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        Step(1);
        Platform::InputScript script;
        std::string error;
        EXPECT_TRUE(
            Platform::InputScript::Load(Testing::RepoContent() + "/scripts/Level01Lose.json", script, error))
            << error;
        GetEngine().Get<Platform::InputSystem>().PlayScript(std::move(script));
        // At most 7200 frames, two minutes at 60 frames a second, for the script to lose the
        // level.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            Step();
            // Both are needed: the tests dereference SkipButton() right after a true return.
            if (FailShown() && SkipButton()) return true;
        }
        return false;
    }
    bool FailShown() {
        // A missing manager or fail menu counts as not shown, so this can be asked on any frame,
        // also while a scene is loading.
        auto* menus = GetEngine().FindObjectOfType<BrelkTools::Menus::MenuManager>();
        auto* fail = menus ? menus->MenuList().Fail() : nullptr;
        return fail && fail->State() == BrelkTools::Menus::Menu::States::Shown &&
               fail->GetGameObject().ActiveInHierarchy();
    }
    RewardedButtonSwitchSprite* SkipButton() {
        return GetEngine().FindObjectOfType<RewardedButtonSwitchSprite>();
    }
    // Corners 0 and 2 are diagonally opposite, so their average is the middle: (100, 200) and
    // (300, 260) give (200, 230). The result is used as a finger position, which needs the
    // canvas's world units to be screen pixels.
    static Platform::Vec2 Centre(const Platform::Component& c) {
        auto* rect = c.GetGameObject().GetComponent<Platform::RectTransform>();
        Platform::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Down and up fall in two different frames, so the button sees a press and then a release. The
    // last step lets the release take effect before the caller checks anything.
    void Tap(Platform::Vec2 at) {
        auto& input = GetEngine().Get<Platform::InputSystem>();
        input.FeedFinger(9, Platform::TouchPhase::Began, at.x, at.y);
        Step();
        input.FeedFinger(9, Platform::TouchPhase::Ended, at.x, at.y);
        Step();
    }
    // Counts from zero: 0 while Level01 is the level to play, 1 once Level02 is.
    int ProgressLevel() { return NimbGame::Games::Game::Instance()->GetPlayerProgress().Level(); }
    std::string LoadedScene() {
        // The cast gives null both for no level data and for data of another kind; either reads as
        // "none", which matches no scene the tests wait for.
        auto* data = dynamic_cast<NimbGame::Levels::LevelScenes::LevelDataScene*>(
            NimbGame::Games::Game::Instance()->GetLevelData());
        return data ? data->SceneName() : "none";
    }
    /// Steps until `scene` is the level loaded (at most a minute); true when it is.
    bool WaitForLevel(const std::string& scene) {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            // After a loss Level01 is still the loaded scene, so the name alone would match at
            // once. Asking for the fail screen to be gone makes this wait for the level to come
            // back.
            if (LoadedScene() == scene && !FailShown()) return true;
            Step();
        }
        return false;
    }
};

TEST_F(RewardedSkipPlayTest, AVideoWatchedToItsEndSkipsTheLostLevel) {
    // An autoClose of -1 leaves the video up until it is tapped, and a rewardedTimer of 0 lets the
    // tap after five seconds count.
    ASSERT_TRUE(LoseLevel01(R"({"fillRate": 1, "latency": 0, "autoClose": -1, "rewardedTimer": 0})"));
    RewardedButtonSwitchSprite* skip = SkipButton();
    ASSERT_NE(skip->button.Get(), nullptr);
    EXPECT_TRUE(skip->button->IsInteractable()) << "a video can be watched";
    RewardedSkipLevel* offer = RewardedSkipLevel::Current();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->Pending()) << "the level waits for the answer";
    Tap(Centre(*skip));
    DebugInterstitial* video = GetEngine().FindObjectOfType<DebugInterstitial>();
    ASSERT_NE(video, nullptr) << "the tap reached the button and the video is on";
    // 300 frames pass without input, which shows that the offer is not settled by time while the
    // video is on.
    Step(60 * 5);
    EXPECT_EQ(LoadedScene(), "Level01") << "nothing moves on while the video plays";
    EXPECT_TRUE(offer->Pending());
    Tap(Centre(*video->GetHideButton()));
    EXPECT_EQ(GetEngine().FindObjectOfType<DebugInterstitial>(), nullptr);
    EXPECT_EQ(offer->Skips(), 1);
    EXPECT_EQ(ProgressLevel(), 1) << "advanced as a win would";
    EXPECT_TRUE(WaitForLevel("Level02"));
    // Asked again after the load, so that a reward which advances once on closing and once more
    // with the new level is caught.
    EXPECT_EQ(ProgressLevel(), 1) << "advanced once";
}

TEST_F(RewardedSkipPlayTest, WithoutAVideoTheOfferGrantsNothingAndTheLevelComesBack) {
    ASSERT_TRUE(LoseLevel01(R"({"fillRate": 0, "latency": 0, "autoClose": -1})"));
    RewardedButtonSwitchSprite* skip = SkipButton();
    ASSERT_NE(skip->button.Get(), nullptr);
    EXPECT_FALSE(skip->button->IsInteractable()) << "greyed: no video to watch";
    RewardedSkipLevel* offer = RewardedSkipLevel::Current();
    // Either is accepted: no offer at all, or one that is not waiting.
    EXPECT_TRUE(!offer || !offer->Pending()) << "nothing to wait for";
    // The tap lands on a disabled button. It must open no video, and the level must still come
    // back without any other input.
    Tap(Centre(*skip));
    EXPECT_EQ(GetEngine().FindObjectOfType<DebugInterstitial>(), nullptr);
    EXPECT_TRUE(WaitForLevel("Level01"));
    EXPECT_EQ(ProgressLevel(), 0);
}

TEST_F(RewardedSkipPlayTest, SayingNoGoesOnAtOnceWithTheSameLevel) {
    ASSERT_TRUE(LoseLevel01(R"({"fillRate": 1, "latency": 0, "autoClose": -1})"));
    RewardedSkipLevel* offer = RewardedSkipLevel::Current();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->Pending());
    // The "no" shows up after a second of real time.
    Step(100);
    auto* yesNo = GetEngine()
                      .FindObjectOfType<
                          BrelkTools::PlimoManager::Advertisements::RewardedButtons::ButtonYesNoRewarded>();
    ASSERT_NE(yesNo, nullptr);
    ASSERT_NE(yesNo->noButtonCanvasGroup.Get(), nullptr);
    Tap(Centre(*yesNo->noButtonCanvasGroup));
    // Only the two frames of Tap have passed since the touch, so it is the answer that ended the
    // offer and not its countdown.
    EXPECT_FALSE(offer->Pending());
    EXPECT_TRUE(WaitForLevel("Level01"));
    EXPECT_EQ(ProgressLevel(), 0);
}

// TRY AGAIN under the offer reads as a button and is one: a tap says no to the offer at once (no
// waiting for its countdown) and the lost level comes back.
TEST_F(RewardedSkipPlayTest, TappingTryAgainGoesOnAtOnceWithTheSameLevel) {
    ASSERT_TRUE(LoseLevel01(R"({"fillRate": 1, "latency": 0, "autoClose": -1})"));
    RewardedSkipLevel* offer = RewardedSkipLevel::Current();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->Pending());
    std::vector<Platform::Button*> buttons;
    GetEngine().FindObjectsOfType(buttons);
    Platform::Button* retry = nullptr;
    // The button is found by its object name in the shipped scene, so renaming that object there
    // stops the test at the check below.
    for (Platform::Button* b : buttons)
        if (b->GetGameObject().Name() == "Retry Button") retry = b;
    ASSERT_NE(retry, nullptr) << "no TRY AGAIN button on the fail screen";
    Tap(Centre(*retry));
    EXPECT_FALSE(offer->Pending()) << "the tap on TRY AGAIN left the offer open";
    EXPECT_EQ(GetEngine().FindObjectOfType<DebugInterstitial>(), nullptr) << "it started a video";
    EXPECT_TRUE(WaitForLevel("Level01"));
    EXPECT_EQ(ProgressLevel(), 0);
}

} // namespace
