// The shipped game played headless again and again through the losing script, with the stand-in
// ad network at full and at zero fill: interstitials between levels keep their spacing, and
// without ads the game goes on as before.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/NimbTime.h"
#include "run/flow/BackKeyPause.h"
#include "run/flow/InterstitialBetweenLevels.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "services/Advertisement.h"
#include "services/DebugInterstitial.h"
#include "services/EasyAudio.h"
#include "support/EngineFixture.h"
#include "ui/MenuManager.h"
#include "ui/SafeArea.h"

namespace {

using Brelk::Internal::DebugAds::DebugInterstitial;
using BrelkTools::PlimoManager::Advertisement;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using Platform::Sdk::SdkServices;

struct AdsRun {
    int levelsEnded = 0;
    int requests = 0;
    std::vector<std::int64_t> shownAt; ///< wall-clock seconds at each interstitial shown
    std::vector<std::int64_t> endedAt; ///< and when each one closed
    std::vector<std::string> events;   ///< "AdsEstimation:Interstitial:..." in order
};

class AdsPlayTest : public Testing::EngineTest {
protected:
    // Remote values are process-wide: each test leaves them as it found them.
    ~AdsPlayTest() override {
        Advertisement::showAdsEvery = showAdsEveryBefore;
        Advertisement::autoAdsEnable = autoAdsEnableBefore;
        Advertisement::autoAdsEvery = autoAdsEveryBefore;
    }
    const int showAdsEveryBefore = Advertisement::showAdsEvery;
    const bool autoAdsEnableBefore = Advertisement::autoAdsEnable;
    const int autoAdsEveryBefore = Advertisement::autoAdsEvery;

    /// Starts the shipped game with interstitials after every level ("InterEvery" 0, full fill,
    /// nothing closing by itself), loses Level01 with the losing script and steps until the ad
    /// that follows is on screen.
    DebugInterstitial* ReachTheFirstAd() {
        std::ofstream(dataDir.File("remote-config.json")) << R"({"values": {"InterEvery": 0}})";
        std::ofstream(dataDir.File("debug-ads.json")) << R"({"fillRate": 1, "latency": 0, "autoClose": -1})";
        RestartEngine();
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        Step(1);
        PlayLose();
        DebugInterstitial* ad = nullptr;
        for (int frame = 0; frame < 60 * 120 && !(ad = Ad()); ++frame) Step();
        return ad;
    }
    DebugInterstitial* Ad() { return GetEngine().FindObjectOfType<DebugInterstitial>(); }
    /// The middle of the ad's CLOSE button on the screen, in pixels.
    Platform::Vec2 CloseButtonCentre(DebugInterstitial& ad) {
        auto* rect = ad.GetHideButton()->GetGameObject().GetComponent<Platform::RectTransform>();
        Platform::Vec3 c[4];
        rect->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    /// A finger down at `at`, up one frame later, through the input system.
    void Tap(Platform::Vec2 at) {
        auto& input = GetEngine().Get<Platform::InputSystem>();
        input.FeedFinger(5, Platform::TouchPhase::Began, at.x, at.y);
        Step();
        input.FeedFinger(5, Platform::TouchPhase::Ended, at.x, at.y);
        Step();
    }
    std::string CloseLabel(DebugInterstitial& ad) {
        const auto* label = ad.GetHideButton()->GetGameObject().GetComponentInChildren<Platform::Text>();
        return label ? label->GetText() : "no label";
    }

    /// Plays at least `levels` levels and at least `seconds` of game time.
    AdsRun Play(const std::string& debugAds, int levels, float seconds = 0) {
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        RestartEngine();
        Platform::Sdk::RecordingAnalyticsSink& sink = SdkServices::Current().UseRecordingSink();
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        Step(1);
        AdsRun run;
        startUtc = Advertisement::AdsTime();
        Advertisement* ads = Advertisement::Instance();
        EXPECT_NE(ads, nullptr);
        if (!ads) return run;
        ads->OnInterstitialShow.Add([&run] { run.shownAt.push_back(Advertisement::AdsTime()); }, ads);
        ads->OnInterstitialHide.Add([&run] { run.endedAt.push_back(Advertisement::AdsTime()); }, ads);
        Gravik::Levels::LevelResults results;
        std::size_t seen = 0;
        PlayLose();
        for (int frame = 0; frame < 60 * 400 &&
                            (static_cast<int>(results.Results().size()) < levels || frame < seconds * 60);
             ++frame) {
            Step();
            if (results.Results().size() > seen && results.IntrosSinceLastResult() > 0) {
                seen = results.Results().size();
                PlayLose();
            }
        }
        Step(60 * 5); // let a last ad close
        run.levelsEnded = static_cast<int>(results.Results().size());
        if (auto* between = GetEngine().FindObjectOfType<Gravik::Games::InterstitialBetweenLevels>())
            run.requests = between->Requests();
        for (const auto& r : sink.Records()) {
            const std::string e = r.data.value("event", std::string());
            if (e.rfind("AdsEstimation:Interstitial:", 0) == 0) run.events.push_back(e);
        }
        return run;
    }
    std::int64_t startUtc = 0;
    void PlayLose() {
        Platform::InputScript script;
        std::string error;
        ASSERT_TRUE(
            Platform::InputScript::Load(Testing::RepoContent() + "/scripts/Level01Lose.json", script, error))
            << error;
        GetEngine().Get<Platform::InputSystem>().PlayScript(std::move(script));
    }
};

TEST_F(AdsPlayTest, AtFullFillInterstitialsBetweenLevelsKeepTheirSpacing) {
    const AdsRun run = Play(R"({"fillRate": 1, "latency": 0, "autoClose": 0})", 3, 110);
    ASSERT_GE(run.levelsEnded, 3);
    EXPECT_EQ(run.requests, run.levelsEnded);
    ASSERT_GE(run.shownAt.size(), 2u);
    ASSERT_EQ(run.shownAt.size(), run.endedAt.size());
    EXPECT_LT(run.shownAt.size(), static_cast<std::size_t>(run.levelsEnded))
        << "levels end more often than the spacing allows";
    EXPECT_GT(run.shownAt[0] - startUtc, Advertisement::showAdsEvery) << "none in the first 30 s";
    for (std::size_t i = 0; i < run.shownAt.size(); ++i) {
        EXPECT_GE(run.endedAt[i] - run.shownAt[i], 3) << "the overlay stays its 3 s";
        if (i > 0) {
            EXPECT_GT(run.shownAt[i] - run.endedAt[i - 1], Advertisement::showAdsEvery);
        }
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < run.shownAt.size(); ++i)
        for (const char* e :
             {"AdsEstimation:Interstitial:Show", "AdsEstimation:Interstitial:Placement:LevelEnd:Show",
              "AdsEstimation:Interstitial:Completed",
              "AdsEstimation:Interstitial:Placement:LevelEnd:Completed"})
            expected.push_back(e);
    EXPECT_EQ(run.events, expected);
}

TEST_F(AdsPlayTest, AtZeroFillNothingIsShownAndTheGameGoesOn) {
    const AdsRun run = Play(R"({"fillRate": 0, "latency": 1})", 3);
    EXPECT_EQ(run.levelsEnded, 3);
    EXPECT_EQ(run.requests, 3);
    EXPECT_TRUE(run.shownAt.empty());
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(GetEngine().FindObjectOfType<Brelk::Internal::DebugAds::DebugInterstitial>(), nullptr);
}

// The ad after a level, as a person meets it: it covers everything, the menus' input blocker
// included, and takes the taps; its CLOSE button counts its timer down and answers a tap only
// after it; the level behind waits until it is closed.
TEST_F(AdsPlayTest, TheAdAfterALevelIsOnTopAndTheNextLevelWaitsUntilItsCloseIsTapped) {
    Platform::LogCapture log;
    DebugInterstitial* ad = ReachTheFirstAd();
    ASSERT_NE(ad, nullptr) << "no ad after Level01";
    LevelSceneDefault* ended = LevelSceneDefault::Instance();
    ASSERT_NE(ended, nullptr);
    // Told apart by run-wide number: the next level may be made where the last one's memory was.
    const std::uint64_t endedId = ended->InstanceId();
    EXPECT_EQ(ended->State(), LevelSceneBase::States::Unload);

    auto* menus = BrelkTools::Menus::MenuManager::Instance();
    ASSERT_NE(menus, nullptr);
    // A menu transition holds the blocker while the ad is up (the intro's reaction to a tap did).
    menus->Block();
    Step();
    auto& canvases = GetEngine().Get<Platform::CanvasSystem>();
    ASSERT_FALSE(canvases.RootCanvases().empty());
    EXPECT_EQ(canvases.RootCanvases().back(), ad->GetGameObject().GetComponent<Platform::Canvas>())
        << "a canvas is drawn over the ad";
    for (Platform::Vec2 at : {Platform::Vec2(20, 20), Platform::Vec2(540, 960), Platform::Vec2(1060, 1900)}) {
        Platform::CanvasHit hit = canvases.Raycast(at);
        ASSERT_TRUE(hit) << at.x << "," << at.y;
        EXPECT_TRUE(hit.Object()->GetTransform().IsChildOf(ad->GetTransform()) ||
                    hit.Object() == &ad->GetGameObject())
            << "a tap at " << at.x << "," << at.y << " reaches " << hit.Object()->Name();
    }

    EXPECT_EQ(CloseLabel(*ad), "CLOSE IN 3");
    Tap(CloseButtonCentre(*ad));
    EXPECT_EQ(Ad(), ad) << "closed before its timer";
    Step(60);
    EXPECT_EQ(CloseLabel(*ad), "CLOSE IN 2");
    Step(60);
    EXPECT_EQ(CloseLabel(*ad), "CLOSE IN 1");
    Step(60);
    EXPECT_EQ(CloseLabel(*ad), "CLOSE");
    // Left open, the ad keeps the game between levels.
    Step(60 * 10);
    ASSERT_EQ(Ad(), ad);
    EXPECT_EQ(LevelSceneDefault::Instance(), ended) << "the next level loaded behind the ad";
    EXPECT_EQ(ended->State(), LevelSceneBase::States::Unload);
    EXPECT_EQ(log.Count("[EasyPlimoAdvertisement] [Interstitial] Completed -> PLACEMENT LevelEnd"), 0);

    Tap(CloseButtonCentre(*ad));
    Step();
    EXPECT_EQ(Ad(), nullptr) << "the tap on CLOSE did not close the ad";
    EXPECT_EQ(log.Count("[EasyPlimoAdvertisement] [Interstitial] Completed -> PLACEMENT LevelEnd"), 1);
    menus->Unblock(true);
    auto stillEnded = [&] {
        LevelSceneDefault* now = LevelSceneDefault::Instance();
        return now && now->InstanceId() == endedId;
    };
    // Between the two the old level is gone and the next one not yet awake: no instance at all.
    for (int frame = 0; frame < 60 * 10 && (stillEnded() || !LevelSceneDefault::Instance()); ++frame) Step();
    LevelSceneDefault* next = LevelSceneDefault::Instance();
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(stillEnded()) << "no level after the ad";
    for (int frame = 0; frame < 60 * 10 && next->State() != LevelSceneBase::States::Intro; ++frame) Step();
    EXPECT_EQ(next->State(), LevelSceneBase::States::Intro);
}

// An ad that comes up by itself over the intro (the shipped scene switches auto ads on while the
// intro waits for its tap) holds the game as a phone does: game time stands still under it, the
// back key and the taps are the ad's (the tap on CLOSE does not start the level), and once it is
// closed the intro still waits for its own tap.
TEST_F(AdsPlayTest, AnAutoAdOverTheIntroHoldsTheGameAndKeepsItsTapsToItself) {
    std::ofstream(dataDir.File("remote-config.json"))
        << R"({"values": {"InterEvery": 0, "AutoAds": true, "AutoAdsEvery": 2}})";
    std::ofstream(dataDir.File("debug-ads.json")) << R"({"fillRate": 1, "latency": 0, "autoClose": -1})";
    RestartEngine();
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    DebugInterstitial* ad = nullptr;
    for (int frame = 0; frame < 60 * 20 && !(ad = Ad()); ++frame) Step();
    ASSERT_NE(ad, nullptr) << "no auto ad over the idle intro";
    LevelSceneDefault* level = LevelSceneDefault::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->State(), LevelSceneBase::States::Intro);
    auto* menus = BrelkTools::Menus::MenuManager::Instance();
    ASSERT_NE(menus, nullptr);
    BrelkTools::Menus::Menu* intro = menus->MenuList().IntroSimple();
    ASSERT_TRUE(intro && intro->IsDisplayed());

    const float gameTime = NimbTime::Current();
    GetEngine().Get<Platform::InputSystem>().FeedBackKey();
    Step(60 * 4);
    EXPECT_EQ(NimbTime::Current(), gameTime) << "game time ran under the ad";
    auto* pause = GetEngine().FindObjectOfType<Gravik::Games::BackKeyPause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->Paused()) << "the back key reached the game under the ad";
    EXPECT_EQ(CloseLabel(*ad), "CLOSE");
    Tap(CloseButtonCentre(*ad));
    Step();
    ASSERT_EQ(Ad(), nullptr);
    Step(30);
    EXPECT_GT(NimbTime::Current(), gameTime);
    EXPECT_EQ(level->State(), LevelSceneBase::States::Intro) << "the tap on CLOSE started the level";
    EXPECT_TRUE(intro->IsDisplayed());
    Tap({540, 700});
    Step(5);
    EXPECT_EQ(level->State(), LevelSceneBase::States::Play);
}

// The music is not heard under a full-screen ad, and comes back when it closes.
TEST_F(AdsPlayTest, NothingIsHeardUnderTheAdAndTheSoundComesBackWhenItCloses) {
    DebugInterstitial* ad = ReachTheFirstAd();
    ASSERT_NE(ad, nullptr);
    auto* audio = BrelkTools::EasyAudios::EasyAudio::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->AppliedVolume(), 0.0f);
    Step(60 * 4);
    EXPECT_EQ(audio->AppliedVolume(), 0.0f);
    Tap(CloseButtonCentre(*ad));
    Step();
    ASSERT_EQ(Ad(), nullptr);
    EXPECT_EQ(audio->AppliedVolume(), 1.0f);
}

// The game goes to the background while an ad is up (another app, the screen off, a hidden
// browser tab): back in front, the ad is still on top; once it is closed the game is on its pause
// screen, standing still, and the tap that goes on lets the next level come and play.
TEST_F(AdsPlayTest, LeftUnderAnAdTheGameComesBackToItsPauseAndATapGoesOn) {
    DebugInterstitial* ad = ReachTheFirstAd();
    ASSERT_NE(ad, nullptr);
    auto* pause = GetEngine().FindObjectOfType<Gravik::Games::BackKeyPause>();
    ASSERT_NE(pause, nullptr);
    Platform::SdlBackend backend{true};
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_HIDDEN;
    backend.HandleEvent(GetEngine(), window);
    Step();
    window.window.event = SDL_WINDOWEVENT_SHOWN;
    backend.HandleEvent(GetEngine(), window);
    Step(60 * 4);
    EXPECT_TRUE(pause->Paused());
    ASSERT_EQ(Ad(), ad);
    EXPECT_EQ(CloseLabel(*ad), "CLOSE");
    Tap(CloseButtonCentre(*ad));
    Step();
    ASSERT_EQ(Ad(), nullptr);
    const float frozen = NimbTime::Current();
    Step(60);
    EXPECT_TRUE(pause->Paused()) << "the ad's close lifted the pause";
    EXPECT_TRUE(pause->overlay.Get()->ActiveInHierarchy());
    EXPECT_EQ(NimbTime::Current(), frozen) << "the game ran on behind its pause screen";
    Tap({540, 700});
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f) << "going on left the game standing still";
    LevelSceneDefault* next = nullptr;
    for (int frame = 0; frame < 60 * 10; ++frame, Step()) {
        next = LevelSceneDefault::Instance();
        if (next && next->State() == LevelSceneBase::States::Intro) break;
    }
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->State(), LevelSceneBase::States::Intro) << "no level after the ad";
    Step(30);
    Tap({540, 700});
    Step(5);
    EXPECT_EQ(next->State(), LevelSceneBase::States::Play);
    const float playing = NimbTime::Current();
    Step(60);
    EXPECT_GT(NimbTime::Current(), playing);
}

// On a small phone the banner (50 dp: 69 screen pixels at 220 dpi) would cover the intro's "tap
// anywhere": the screens keep their content in the safe area above it.
TEST_F(AdsPlayTest, TheIntroStaysAboveTheBannerOnASmallScreen) {
    RestartEngine();
    GetEngine().ScreenData().Set(540, 960, 220);
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    Step(60 * 7);
    Advertisement* ads = Advertisement::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->IsBannerDisplayed());
    const float banner = BrelkTools::Menus::Utils::SafeArea::AdsHeight();
    EXPECT_EQ(banner, 69);
    std::vector<Platform::Text*> texts;
    GetEngine().FindObjectsOfType(texts);
    int prompts = 0;
    for (Platform::Text* text : texts) {
        const std::string& name = text->GetGameObject().Name();
        if (name != "Tap Hint" && name != "Tap Prompt") continue;
        ++prompts;
        Platform::Vec3 c[4];
        text->GetGameObject().GetComponent<Platform::RectTransform>()->GetWorldCorners(c);
        EXPECT_GE(c[0].y, banner) << name << " reaches into the banner";
        EXPECT_LE(c[2].y, 960) << name;
    }
    EXPECT_GT(prompts, 0) << "the intro is up";
}

} // namespace
