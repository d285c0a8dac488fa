// The shipped game played headless again and again through the losing script, with the stand-in
// ad network at full and at zero fill: interstitials between levels keep their spacing, and
// without ads the game goes on as before.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/InterstitialBetweenLevels.h"
#include "run/LevelResults.h"
#include "services/Advertisement.h"
#include "services/DebugInterstitial.h"
#include "support/EngineFixture.h"
#include "ui/SafeArea.h"

namespace {

using BrelkTools::PlimoManager::Advertisement;
using Platform::Sdk::SdkServices;

// What one Play call saw, copied out so a test can judge it once the game has stopped. The two
// time lists pair up by index: ad i opened at shownAt[i] and closed at endedAt[i], which holds
// only when both have the same length.
struct AdsRun {
    int levelsEnded = 0;
    // Stays 0 when no InterstitialBetweenLevels is found, so comparing it with levelsEnded also
    // catches a scene without that component.
    int requests = 0;
    std::vector<std::int64_t> shownAt; ///< wall-clock seconds at each interstitial shown
    std::vector<std::int64_t> endedAt; ///< and when each one closed
    std::vector<std::string> events;   ///< "AdsEstimation:Interstitial:..." in order
};

class AdsPlayTest : public Testing::EngineTest {
protected:
    /// Plays at least `levels` levels and at least `seconds` of game time.
    AdsRun Play(const std::string& debugAds, int levels, float seconds = 0) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the engine restarts.
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        RestartEngine();
        Platform::Sdk::RecordingAnalyticsSink& sink = SdkServices::Current().UseRecordingSink();
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        Step(1);
        AdsRun run;
        startUtc = Advertisement::AdsTime();
        Advertisement* ads = Advertisement::Instance();
        // Play returns a value, and ASSERT macros work only in functions returning void, hence
        // EXPECT followed by an explicit early return.
        EXPECT_NE(ads, nullptr);
        if (!ads) return run;
        // Both listeners hold a reference to the local run, so the frames of interest are all
        // stepped inside Play.
        ads->OnInterstitialShow.Add([&run] { run.shownAt.push_back(Advertisement::AdsTime()); }, ads);
        ads->OnInterstitialHide.Add([&run] { run.endedAt.push_back(Advertisement::AdsTime()); }, ads);
        Gravik::Levels::LevelResults results;
        std::size_t seen = 0;
        PlayLose();
        // Goes on until both goals are met, with a cap of 24000 frames (400 s at 60 frames a
        // second) so that a stuck game ends the loop. With 3 levels and 110 s it runs at least
        // 6600 frames, even if the third level ends sooner.
        for (int frame = 0; frame < 60 * 400 &&
                            (static_cast<int>(results.Results().size()) < levels || frame < seconds * 60);
             ++frame) {
            Step();
            // The losing script is started again once per finished level, and only after an intro
            // has followed the result. Updating seen keeps the later frames of that level from
            // restarting it.
            if (results.Results().size() > seen && results.IntrosSinceLastResult() > 0) {
                seen = results.Results().size();
                PlayLose();
            }
        }
        Step(60 * 5); // let a last ad close
        // Read after the five extra seconds, so a level that ended during them is counted here
        // just as its request is.
        run.levelsEnded = static_cast<int>(results.Results().size());
        if (auto* between = GetEngine().FindObjectOfType<Gravik::Games::InterstitialBetweenLevels>())
            run.requests = between->Requests();
        for (const auto& r : sink.Records()) {
            const std::string e = r.data.value("event", std::string());
            // rfind from position 0 can match only at the start, which makes this a prefix test. A
            // record without an event name gives an empty string and drops out here.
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
    // A request is made at each level end, whether or not the spacing then lets an ad appear.
    EXPECT_EQ(run.requests, run.levelsEnded);
    ASSERT_GE(run.shownAt.size(), 2u);
    ASSERT_EQ(run.shownAt.size(), run.endedAt.size());
    EXPECT_LT(run.shownAt.size(), static_cast<std::size_t>(run.levelsEnded))
        << "levels end more often than the spacing allows";
    EXPECT_GT(run.shownAt[0] - startUtc, Advertisement::showAdsEvery) << "none in the first 30 s";
    for (std::size_t i = 0; i < run.shownAt.size(); ++i) {
        EXPECT_GE(run.endedAt[i] - run.shownAt[i], 3) << "the overlay stays its 3 s";
        // The gap runs from the close of one ad to the opening of the next, so the time an overlay
        // was up does not count towards it.
        if (i > 0) {
            EXPECT_GT(run.shownAt[i] - run.endedAt[i - 1], Advertisement::showAdsEvery);
        }
    }
    // Four events per ad, the general one before the one for its placement. Two ads give eight
    // entries, and a missing, doubled or swapped event fails the comparison.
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
    // With no minimum time the loop stops at the third result, and the count must still be 3 after
    // the extra seconds.
    EXPECT_EQ(run.levelsEnded, 3);
    EXPECT_EQ(run.requests, 3);
    EXPECT_TRUE(run.shownAt.empty());
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(GetEngine().FindObjectOfType<Brelk::Internal::DebugAds::DebugInterstitial>(), nullptr);
}

// On a small phone the banner (200 screen pixels) would cover the intro's "tap anywhere": the
// screens keep their content in the safe area above it.
TEST_F(AdsPlayTest, TheIntroStaysAboveTheBannerOnASmallScreen) {
    RestartEngine();
    // Set after the restart and before the scene loads, so that the screens are laid out for 540
    // by 960 from the start.
    GetEngine().ScreenData().Set(540, 960, 220);
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    Step(60 * 7);
    Advertisement* ads = Advertisement::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->IsBannerDisplayed());
    const float banner = BrelkTools::Menus::Utils::SafeArea::AdsHeight();
    EXPECT_EQ(banner, 200);
    std::vector<Platform::Text*> texts;
    GetEngine().FindObjectsOfType(texts);
    int prompts = 0;
    for (Platform::Text* text : texts) {
        const std::string& name = text->GetGameObject().Name();
        if (name != "Tap Hint" && name != "Tap Prompt") continue;
        ++prompts;
        Platform::Vec3 c[4];
        text->GetGameObject().GetComponent<Platform::RectTransform>()->GetWorldCorners(c);
        // Corner 0 gives the lower edge and corner 2 the upper one, with y growing upwards from
        // the bottom where the banner lies.
        EXPECT_GE(c[0].y, banner) << name << " reaches into the banner";
        EXPECT_LE(c[2].y, 960) << name;
    }
    // Without this the loop would pass unnoticed if no text had one of the two names.
    EXPECT_GT(prompts, 0) << "the intro is up";
}

} // namespace
