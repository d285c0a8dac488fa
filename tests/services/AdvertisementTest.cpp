#include "services/Advertisement.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Files.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/RectTransform.h"
#include "services/BrelkInternal.h"
#include "services/BrelkSDK.h"
#include "services/DebugAdvertisementManager.h"
#include "services/DebugInterstitial.h"
#include "services/SdkAdvertisementManager.h"
#include "support/EngineFixture.h"

namespace {

using Brelk::Internal::BrelkInternal;
using Brelk::Internal::DebugAds::DebugInterstitial;
using Brelk::PlimoSDK::BrelkSDK;
using BrelkTools::PlimoManager::Advertisement;
using Platform::Sdk::SdkServices;

// A fixed start in UTC seconds keeps the tests independent of the machine's clock.
constexpr double startUtc = 1'700'000'000;

// The sink pointer is null until Launch has run, so AdEvents and Count may be used only after it.
// The callbacks registered there capture the fixture and write to its counters.
class AdvertisementTest : public Testing::EngineTest {
protected:
    /// Starts the app with the stand-in network configured by `debugAds` (a debug-ads.json body).
    Advertisement& Launch(const std::string& debugAds = R"({"latency": 0, "fillRate": 1})",
                          bool useTestContent = false) {
        // The content has to be switched before the startup hooks, because the banner background
        // is looked up during the launch.
        if (useTestContent) UseTestContent();
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        // The sink goes in before the hooks run, so whatever start-up itself reports is recorded
        // too.
        sink = &SdkServices::Current().UseRecordingSink();
        SdkServices::Current().Clock().SetUtc(startUtc);
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        Advertisement& ads = Make("Advertisement").AddComponent<Advertisement>();
        // Without this a banner could show on its own and add events to tests that count them. The
        // banner test turns it on again itself.
        ads.showBannerAtStart = false;
        ads.OnInterstitialShow.Add([this] { ++interstitialShows; });
        ads.OnInterstitialHide.Add([this] { ++interstitialHides; });
        ads.OnRewardedShow.Add([this] { ++rewardedShows; });
        // Two frames let the facade start and a network without latency get its first ads ready,
        // so a test can expect one right after Launch.
        Step(2);
        return ads;
    }
    /// Frames for `seconds` at 1/60 s.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    DebugInterstitial* Overlay() const { return GetEngineConst().FindObjectOfType<DebugInterstitial>(); }
    const Platform::Engine& GetEngineConst() const { return *engine; }
    /// A tap (down, then up on the next frame) at the middle of the overlay's CLOSE button, where
    /// it is drawn, through the input system.
    void PressClose() {
        DebugInterstitial* overlay = Overlay();
        // This ASSERT leaves only PressClose, so a test that finds no overlay still runs its later
        // checks.
        ASSERT_NE(overlay, nullptr);
        auto* rect = overlay->GetHideButton()->GetGameObject().GetComponent<Platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        Platform::Vec3 c[4];
        rect->GetWorldCorners(c);
        const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
        auto& input = GetEngine().Get<Platform::InputSystem>();
        input.FeedFinger(7, Platform::TouchPhase::Began, x, y);
        Step();
        input.FeedFinger(7, Platform::TouchPhase::Ended, x, y);
        Step();
    }
    // Keeps the facade's own estimation events in the order they were sent. A record without an
    // "event" entry reads as an empty string and is dropped, and rfind from position 0 is a test
    // for the prefix.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& r : sink->Records()) {
            const std::string e = r.data.value("event", std::string());
            if (e.rfind("AdsEstimation:", 0) == 0) out.push_back(e);
        }
        return out;
    }
    int Count(const std::string& event) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& e : AdEvents()) n += e == event;
        return n;
    }
    // Belongs to SdkServices; the fixture only looks at it.
    Platform::Sdk::RecordingAnalyticsSink* sink = nullptr;
    int interstitialShows = 0, interstitialHides = 0, rewardedShows = 0;
};

TEST_F(AdvertisementTest, AnInterstitialWaitsForTheSpacingThenShowsUntilClosed) {
    Advertisement& ads = Launch();
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    int called = 0;
    Run(10);
    // A refused request still calls back, and does so before returning, so a game that waits for
    // the callback is never held up by the spacing.
    ads.ShowInterstitial("Early", [&] { ++called; });
    EXPECT_EQ(called, 1) << "10 s after start: too soon, called back at once";
    EXPECT_TRUE(AdEvents().empty());
    EXPECT_EQ(Overlay(), nullptr);

    // Now 31 s after the start, past the spacing that turned the first request down.
    Run(21);
    ads.ShowInterstitial("Win", [&] { ++called; });
    EXPECT_EQ(called, 1);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Message(),
              "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s");
    EXPECT_EQ(interstitialShows, 1);
    // Tapped right after it appeared: the overlay must ignore this and keep the caller waiting.
    PressClose();
    EXPECT_EQ(called, 1) << "the close button needs its 3 s";
    Run(3.1);
    EXPECT_TRUE(Overlay()->GetHideButton()->Usable());
    PressClose();
    EXPECT_EQ(called, 2);
    EXPECT_EQ(interstitialHides, 1);
    // The spacing runs from the close and not from the show, which was more than three seconds
    // earlier.
    EXPECT_EQ(ads.lastAdsAt, Advertisement::AdsTime());
    // The whole list is compared, so order and number both matter: show before completed, each
    // once in general and once for its placement.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"AdsEstimation:Interstitial:Show",
                                                    "AdsEstimation:Interstitial:Placement:Win:Show",
                                                    "AdsEstimation:Interstitial:Completed",
                                                    "AdsEstimation:Interstitial:Placement:Win:Completed"}));
    Step(1);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdvertisementTest, AnInterstitialTheNetworkRefusesIsReportedAsFailedNotCompleted) {
    Advertisement& ads = Launch();
    Run(31);
    // The leading true forces the request past the facade's own spacing; the network still keeps
    // its own, and that is the limit tested here.
    ads.ShowInterstitial(true, "First", nullptr);
    Run(3.1);
    PressClose();
    Step(1);
    // Clears the traces of the first ad, so the counts below belong to the second request alone.
    sink->Clear();
    interstitialShows = interstitialHides = 0;
    const auto lastAdsAt = ads.lastAdsAt;
    Run(20);
    int called = 0;
    ads.ShowInterstitial(true, "Forced", [&] { ++called; });
    EXPECT_EQ(called, 1) << "20 s after the last ad the network holds it back, even forced";
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Count("AdsEstimation:Interstitial:Completed"), 0);
    EXPECT_EQ(Count("AdsEstimation:Interstitial:Failed"), 1);
    EXPECT_EQ(interstitialShows, 0);
    EXPECT_EQ(interstitialHides, 0);
    // A refused ad must not restart the spacing, or repeated refusals would push the next ad
    // further and further away.
    EXPECT_EQ(ads.lastAdsAt, lastAdsAt);
}

TEST_F(AdvertisementTest, AtZeroFillNothingIsShownNothingWatchedAndCallersGoOn) {
    Advertisement& ads = Launch(R"({"latency": 0.5, "fillRate": 0})");
    Run(40);
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    int interstitial = 0, rewardedTrue = 0, rewardedFalse = 0;
    ads.ShowInterstitial(true, "Win", [&] { ++interstitial; });
    // The conditional picks the counter to increment. With two counters the test sees both that
    // there was one answer and that it was false.
    ads.ShowRewardedVideo("Revive", [&](bool r) { ++(r ? rewardedTrue : rewardedFalse); });
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(rewardedFalse, 1);
    EXPECT_EQ(rewardedTrue, 0);
    EXPECT_EQ(Overlay(), nullptr);
    // Not even a Failed event is sent when no ad is available, unlike the case above, where the
    // network refuses a request made to it.
    EXPECT_TRUE(AdEvents().empty());
    EXPECT_EQ(interstitialShows + rewardedShows, 0);
    for (const auto& r : sink->Records()) EXPECT_NE(r.data.value("kind", std::string()), "ad");
}

TEST_F(AdvertisementTest, ARewardedVideoEarnsItsRewardWhenItsOverlayCloses) {
    // An autoClose of 0.5 closes the overlay half a second after its 7 s timer, so 7.5 s after it
    // opened.
    Advertisement& ads = Launch(R"({"latency": 0, "fillRate": 1, "autoClose": 0.5})");
    std::vector<bool> results;
    ads.ShowRewardedVideo("Revive", [&](bool r) { results.push_back(r); });
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Message(),
              "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : 7s");
    // At 7.2 s the timer is over but the overlay is still up, so no reward yet; the next half
    // second brings it to 7.7 s, past the close.
    Run(7.2);
    EXPECT_TRUE(results.empty());
    Run(0.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Count("AdsEstimation:Rewarded:Completed"), 1);
    EXPECT_EQ(Count("AdsEstimation:Rewarded:Placement:Revive:Completed"), 1);
    int interstitial = 0;
    // After 20 s the forced interstitial is still refused, so both kinds of ad share the network's
    // spacing. Its caller is answered all the same.
    Run(20);
    ads.ShowInterstitial(true, "AfterReward", [&] { ++interstitial; });
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(Overlay(), nullptr) << "a rewarded video holds back the next interstitial";
}

TEST_F(AdvertisementTest, ClosingTheLoadingBackgroundCallsBackFalseOnce) {
    Advertisement& ads = Launch();
    Platform::GameObject& background = Make("Loading", &ads.GetTransform());
    auto& loading = background.AddComponent<BrelkTools::PlimoManager::Advertisements::LoadingAdsBackground>();
    // Starts inactive, so that the check after the request proves the facade switched it on.
    background.SetActive(false);
    ads.displayBackgroundForAds = true;
    ads.loadingAdsBackground = &loading;
    std::vector<bool> results;
    ads.ShowRewardedVideo("Revive", [&](bool r) { results.push_back(r); });
    EXPECT_TRUE(background.ActiveSelf());
    // Answers the caller with false at once, although the network's overlay is still open.
    loading.ButtonClose();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(background.ActiveSelf());
    Run(7.1);
    PressClose();
    EXPECT_EQ(results, std::vector<bool>{false}) << "the network's later answer does not call again";
    // The event follows the network, which saw the video through, while the caller keeps the false
    // it was given earlier.
    EXPECT_EQ(Count("AdsEstimation:Rewarded:Completed"), 1);
}

TEST_F(AdvertisementTest, WithoutAnAdapterEachKindOfOperationLogsOnce) {
    Platform::LogCapture log;
    Advertisement& ads = Launch();
    // Taken away after the launch, so the facade starts normally and then finds no network behind
    // it.
    BrelkInternal::Advertisement().SetAdapter(nullptr);
    Run(2);
    int interstitial = 0;
    // Starts as true, so the false expected below can only come from a callback.
    bool rewarded = true;
    // Three rounds, to show that repeats of the same operation add no further log lines.
    for (int i = 0; i < 3; ++i) {
        ads.ShowInterstitial(true, "x", [&] { ++interstitial; });
        ads.ShowRewardedVideo([&](bool r) { rewarded = r; });
    }
    // Goes past the facade to the layer below. With the three calls from the loop this makes the
    // four callbacks expected.
    BrelkInternal::Advertisement().ShowInterstitial([&](bool) { ++interstitial; });
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_EQ(interstitial, 4);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(log.Count("Advertisement configuration not present"), 3)
        << "interstitial and rewarded availability and the interstitial request, once each";
    // This text has "no" where the one above has "not", so neither count includes lines of the
    // other.
    EXPECT_EQ(log.Count("Advertisement configuration no present"), 0)
        << "the rewarded request never reached it";
}

TEST_F(AdvertisementTest, TheBannerAppearsAfterItsDelayAndAHiddenBannerStaysHidden) {
    Advertisement& ads = Launch();
    std::vector<float> heights;
    Advertisement::OnAdsHeightChanged.Add([&](float h) { heights.push_back(h); }, &ads);
    ads.showBannerAtStart = true;
    ads.ShowBannerRetryAuto();
    Step(1);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    auto* sdk = BrelkSDK::Advertisement();
    ASSERT_NE(sdk, nullptr);
    ASSERT_NE(sdk->BannerBackground(), nullptr);
    EXPECT_TRUE(sdk->BannerBackground()->ActiveSelf());
    // A dp is 1/160 inch, so 50 * 440 / 160 = 137.5 pixels, published as 138.
    EXPECT_EQ(heights, std::vector<float>{138}) << "50 dp at 440 dpi";
    int bannerReports = 0;
    // A record that matches either condition counts once, so two means two separate records for
    // one banner shown.
    for (const auto& r : sink->Records())
        bannerReports += r.data.value("adType", std::string()) == "Banner" ||
                         r.data.value("event", std::string()) == "af_ads_banner_watched";
    EXPECT_EQ(bannerReports, 2);

    ads.HideBanner();
    Step(1);
    EXPECT_FALSE(ads.IsBannerDisplayed());
    // 40 s leave the automatic retry time to act, if it were still running after the hide.
    Run(40);
    EXPECT_FALSE(ads.IsBannerDisplayed()) << "the retry does not bring back a banner the game hid";
    EXPECT_FALSE(sdk->BannerBackground()->ActiveSelf());
    // The second entry is the height going back to 0 on the hide. No third one means nothing was
    // published again during the wait.
    EXPECT_EQ(heights, (std::vector<float>{138, 0}));
    EXPECT_EQ(Count("AdsEstimation:Banner:Show"), 1);
    EXPECT_EQ(Count("AdsEstimation:Banner:Hide"), 1);
    ads.HideBanner();
    EXPECT_EQ(Count("AdsEstimation:Banner:Hide"), 1) << "hiding a hidden banner does nothing";
}

// The stand-in says the same few lines at every level: each is written once at the default level,
// its repeats only at the debug level.
TEST_F(AdvertisementTest, ALineTheStandInRepeatsIsWrittenOnceAndItsRepeatsOnlyAtTheDebugLevel) {
    Platform::LogCapture log;
    Advertisement& ads = Launch();
    ads.debugEnableLog = true;
    // Three rounds give three "Hidden" lines: the first at the message level and the other two at
    // the debug level.
    for (int i = 0; i < 3; ++i) {
        ads.ShowBanner(false);
        // A banner request takes effect on the next frame, so each show and each hide gets a frame
        // of its own.
        Step(1);
        ads.HideBanner();
        Step(1);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Message, "[EasyPlimoAdvertisement] [Banner] Hidden"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Debug, "[EasyPlimoAdvertisement] [Banner] Hidden"), 2);
}

TEST_F(AdvertisementTest, ThePublishedBannerFollowsTheRequestNotTheNetwork) {
    Advertisement& ads = Launch();
    std::vector<float> heights;
    Advertisement::OnAdsHeightChanged.Add([&](float h) { heights.push_back(h); }, &ads);
    // No network to show it: the request still counts, on the next frame.
    BrelkInternal::Advertisement().SetAdapter(nullptr);
    ads.ShowBanner(false);
    // Asked before the frame is stepped: the request alone does not change the published state
    // yet.
    EXPECT_FALSE(ads.IsBannerDisplayed());
    Step(1);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    // The same 138 as with a network, so a layout that makes room for the banner does not depend
    // on whether one was delivered.
    EXPECT_EQ(heights, std::vector<float>{138});
    ads.HideBanner();
    Step(1);
    EXPECT_FALSE(ads.IsBannerDisplayed());
    EXPECT_EQ(heights, (std::vector<float>{138, 0}));
}

TEST_F(AdvertisementTest, TheBannerBackgroundIsSizedInScreenPixels) {
    // Set before Launch, so that the background is created for this screen.
    GetEngine().ScreenData().Set(2160, 3840, 440);
    Launch();
    auto* background = BrelkSDK::Advertisement()->BannerBackground();
    ASSERT_NE(background, nullptr);
    // Called on the SDK layer itself, and no frame is stepped before the size is read, so the size
    // has to be set within this call.
    BrelkSDK::Advertisement()->SetBannerDisplayed(true);
    auto* image = background->GetComponentInChildren<Platform::Image>(true);
    ASSERT_NE(image, nullptr);
    // Sizes on a canvas are multiplied by its scale when drawn: 69 * 2 = 138. Writing 138 here
    // would make the bar twice as tall as the banner.
    EXPECT_FLOAT_EQ(image->GetGameObject().GetComponent<Platform::RectTransform>()->SizeDelta().y, 69.0f)
        << "50 dp, 138 screen pixels at 440 dpi, on a canvas scaled by 2";
}

TEST_F(AdvertisementTest, AMissingBannerBackgroundIsReportedAndSkipped) {
    // The capture has to exist before Launch, because the warning is written during it.
    Platform::LogCapture log;
    Launch(R"({"latency": 0})", true);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "no BannerBackground resource"), 1);
    auto* sdk = BrelkSDK::Advertisement();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->BannerBackground(), nullptr);
    // With no background to switch on, the call must still record that the banner is displayed.
    sdk->SetBannerDisplayed(true);
    EXPECT_TRUE(sdk->BannerDisplayed());
}

TEST_F(AdvertisementTest, SceneDataReachesEveryOperationOfTheFacade) {
    Advertisement& ads = Launch();
    auto& background = Make("Loading", &ads.GetTransform())
                           .AddComponent<BrelkTools::PlimoManager::Advertisements::LoadingAdsBackground>();
    background.GetGameObject().SetActive(false);
    ads.loadingAdsBackground = &background;
    // Builds a call as scene data would hold it: a target, a method name as text and at most one
    // argument. Left at its defaults, the call passes none.
    auto call = [](Platform::Object& target, const char* method, Platform::SceneArgument kind = {},
                   bool b = false, const char* text = "") {
        Platform::SceneCall c;
        c.target = &target;
        c.method = method;
        c.argument = kind;
        c.boolValue = b;
        c.stringValue = text;
        return c;
    };
    using Platform::SceneArgument;
    Platform::LogCapture log;
    Platform::SceneEvent<> bind;
    // ProposeRewardedVideo is bound both with and without a string, so the argument kind has to
    // select the right form. Without one the placement is reported as "Undefined".
    bind.calls = {call(ads, "ShowBanner"), call(ads, "SetAutoAds", SceneArgument::Bool, true),
                  call(ads, "ProposeRewardedVideo", SceneArgument::String, false, "skip"),
                  call(ads, "ProposeRewardedVideo")};
    bind.Invoke();
    Step(1);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    EXPECT_TRUE(ads.autoAds);
    EXPECT_EQ(Count("AdsEstimation:Rewarded:Placement:skip:Propose"), 1);
    EXPECT_EQ(Count("AdsEstimation:Rewarded:Placement:Undefined:Propose"), 1);

    ads.lastAdsAt = 0; // long ago: the spacing is over
    Platform::SceneEvent<> inter;
    inter.calls = {call(ads, "ShowInterstitial", SceneArgument::String, false, "between")};
    inter.Invoke();
    EXPECT_EQ(Count("AdsEstimation:Interstitial:Placement:between:Show"), 1);
    EXPECT_TRUE(background.GetGameObject().ActiveSelf()) << "the loading background is up";
    Platform::SceneEvent<> close;
    // One event carries three calls on two different targets, so a failing call in the middle
    // would show in the checks below.
    close.calls = {call(background, "ButtonClose"), call(ads, "HideBanner"),
                   call(ads, "SetAutoAds", SceneArgument::Bool, false)};
    close.Invoke();
    EXPECT_FALSE(background.GetGameObject().ActiveSelf());
    Step(1);
    EXPECT_FALSE(ads.IsBannerDisplayed());
    EXPECT_FALSE(ads.autoAds);
    // Method names in scene data are text the compiler does not check against the class. An error
    // logged for a call that cannot be made fails the test here.
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Error), 0);
}

TEST_F(AdvertisementTest, NoAdsBuildsGrantRewardsAndShowNothing) {
    Advertisement& ads = Launch();
    ads.debugNoAds = true;
    bool rewarded = false;
    int interstitial = 0;
    ads.ShowRewardedVideo([&](bool r) { rewarded = r; });
    // By now the spacing from the start is over, so it cannot be the reason that no overlay
    // appears.
    Run(31);
    ads.ShowInterstitial(true, "x", [&] { ++interstitial; });
    // The reward is granted without a video, so a player in this mode loses nothing by there being
    // no ads.
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(AdEvents().empty());
}

TEST_F(AdvertisementTest, AutoAdsNeedMoreThanTheirIdleTime) {
    Advertisement& ads = Launch(R"({"latency": 0, "autoClose": 0})");
    // These 31 s come before auto ads are switched on. No ad at the next check shows that the idle
    // time is counted from SetAutoAds and not from the launch.
    Run(31);
    ads.SetAutoAds(true, "Auto");
    // Auto ads also set the screen's sleep timeout, -1 while on and -2 once off, within the call
    // itself.
    EXPECT_EQ(Platform::Screen::SleepTimeout(), -1);
    Run(29.9);
    EXPECT_EQ(Overlay(), nullptr);
    // 29.9 s were not enough and 30.2 s are, so the limit lies between the two.
    Run(0.3);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(ads.autoAdsDisplayed);
    // With an autoClose of 0 the overlay closes by itself when its 3 s timer ends, and the flag is
    // cleared with it.
    Run(3.1);
    EXPECT_FALSE(ads.autoAdsDisplayed);
    EXPECT_EQ(Count("AdsEstimation:Interstitial:Placement:Auto:Completed"), 1);
    ads.SetAutoAds(false, "Auto");
    EXPECT_EQ(Platform::Screen::SleepTimeout(), -2);
}

TEST_F(AdvertisementTest, AnOverlayLeftOpenRefusesEveryLaterAdSoOnlyOneIsEverOnScreen) {
    Advertisement& ads = Launch();
    Run(31);
    ads.ShowInterstitial(true, "First", nullptr);
    ASSERT_NE(Overlay(), nullptr);
    // The baseline with one overlay open: the ten refused requests below must leave no objects
    // behind.
    const std::size_t objects = GetEngine().Objects().size();
    Platform::LogCapture log;
    int answered = 0;
    bool earned = true;
    // As at every level end of a run where nobody closes the ad.
    for (int i = 0; i < 5; ++i) {
        // 40 s is longer than either spacing, so only the overlay still on screen can be the
        // reason for a refusal.
        Run(40);
        ads.ShowInterstitial(true, "Again", [&] { ++answered; });
        // Once an answer is false, earned stays false whatever the later ones say.
        ads.ShowRewardedVideo("Again", [&](bool reward) { earned = earned && reward; });
    }
    Step(1);
    EXPECT_EQ(answered, 5) << "each refused ad answers its caller at once";
    EXPECT_FALSE(earned);
    EXPECT_EQ(GetEngine().Objects().size(), objects);
    std::vector<DebugInterstitial*> overlays;
    // Inactive objects are searched too, so an overlay that was created but hidden would also be
    // counted.
    GetEngine().FindObjectsOfType(overlays, true);
    EXPECT_EQ(overlays.size(), 1u);
    EXPECT_EQ(log.Count("Debug ads: the interstitial is refused, an ad is already on screen"), 5);
    EXPECT_EQ(log.Count("Debug ads: the rewarded video is refused, an ad is already on screen"), 5);

    // Once the player closes it, the next ad shows again.
    Run(3.1);
    PressClose();
    Step(1);
    EXPECT_EQ(Overlay(), nullptr);
    // Closing the first ad started the spacing again, so this wait is needed before the next
    // request can succeed.
    Run(31);
    ads.ShowInterstitial(true, "AfterClose", nullptr);
    EXPECT_NE(Overlay(), nullptr);
}

TEST(DebugAdvertisementManagerTest, ADeeplyNestedSettingsFileIsRefusedWithOneLineNamingIt) {
    Testing::TempDir dir;
    const std::string path = dir.File(Brelk::Internal::DebugAds::DebugAdsSettings::overrideFileName);
    // The fill rate stands before the deep part and is well formed by itself, so the test also
    // shows that a refused file is not used in part.
    ASSERT_TRUE(Platform::Files::WriteAtomic(path, R"({"fillRate": 0.25, "deep": )" +
                                                       Testing::NestedArrays(100000) + "}"));
    Platform::LogCapture log;
    const auto settings =
        Brelk::Internal::DebugAds::DebugAdsSettings::Load(Testing::RepoContent(), dir.Path());
    EXPECT_EQ(settings.fillRate,
              Brelk::Internal::DebugAds::DebugAdsSettings::Load(Testing::RepoContent(), "").fillRate);
    // Both loads above run under the capture, so a total of one means the second load added no
    // error.
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, path + ": JSON nested deeper than 256 levels"), 1);
}

TEST(DebugAdvertisementManagerTest, TheSameSeedGivesTheSameAds) {
    Testing::TempDir dir;
    Platform::EngineConfig config;
    config.contentPath = Testing::RepoContent();
    config.dataPath = dir.Path();
    // One engine serves every call of pattern, while each call builds a new network inside it.
    Platform::Engine engine(config);
    Brelk::Internal::DebugAds::DebugAdsSettings settings;
    // At 0 or 1 every request would end the same way and the seed could make no difference; 0.5
    // lets both outcomes occur.
    settings.fillRate = 0.5f;
    settings.latency = 0;
    // Turns a seed into a string of 32 characters, one for each round: '1' if a video was ready
    // and '0' if not.
    auto pattern = [&](std::uint32_t seed) {
        Brelk::Internal::DebugAds::DebugAdvertisementManager network(settings, seed);
        network.Initialize();
        std::string out;
        for (int i = 0; i < 32; ++i) {
            out += network.IsRewardedVideoAvailable() ? '1' : '0';
            network.ShowRewardedVideo(nullptr);
            // Closed unwatched, so that the next ask meets no overlay on screen.
            if (DebugInterstitial* open = network.Showing()) open->MarkInterstitialAsFail();
            // A few frames for the closed overlay to go and the next request to be answered before
            // the following round asks.
            engine.RunFrames(7);
        }
        return out;
    };
    const std::string a = pattern(7);
    // The second run with seed 7 comes after the first in the same engine, so equal strings also
    // show that the first left nothing behind that changes the draw.
    EXPECT_EQ(a, pattern(7));
    EXPECT_NE(a, pattern(8));
    // Together with the next line this rules out a constant string, which would pass the
    // comparison with itself while showing nothing about the draw.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

} // namespace

namespace {

// A run nobody watches (the application's headless runs without the built-in player) closes an
// overlay once its timer is over; a watched run waits for the tap; an explicit setting stays.
struct UnattendedCase {
    // Becomes the last part of the test's name, so gtest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    bool unattended;
    const char* debugAds;
    // The value expected after loading, not one that is put in.
    float autoClose;
};

class UnattendedAds : public Testing::EngineTest, public ::testing::WithParamInterface<UnattendedCase> {
protected:
    // The flag is a static, so left at true it would make the overlays of later tests close by
    // themselves.
    ~UnattendedAds() override { Brelk::Internal::DebugAds::DebugAdsSettings::unattended = false; }
};

TEST_P(UnattendedAds, AutoCloseFollowsWhetherAnyoneCanTap) {
    using Brelk::Internal::DebugAds::DebugAdsSettings;
    std::ofstream(dataDir.File("debug-ads.json")) << GetParam().debugAds;
    // Has to be set before Load, which settles autoClose from the flag and the file together.
    DebugAdsSettings::unattended = GetParam().unattended;
    const DebugAdsSettings settings = DebugAdsSettings::Load(Testing::RepoContent(), dataDir.Path());
    EXPECT_EQ(settings.autoClose, GetParam().autoClose);
}

// With "{}" the flag decides between -1 and 0; with an autoClose of 2 in the file the result is 2
// for either flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnattendedAds,
    ::testing::Values(UnattendedCase{"Watched", false, "{}", -1}, UnattendedCase{"Unattended", true, "{}", 0},
                      UnattendedCase{"UnattendedWithASetting", true, R"({"autoClose": 2})", 2},
                      UnattendedCase{"WatchedWithASetting", false, R"({"autoClose": 2})", 2}),
    [](const ::testing::TestParamInfo<UnattendedCase>& p) { return std::string(p.param.name); });

} // namespace
