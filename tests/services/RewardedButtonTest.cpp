/*
 * Runs the rewarded button and the yes/no offer against debug ads. `Launch()` writes the ad
 * settings, runs the startup hooks and adds the advertisement component, and each test then builds
 * its UI inactive and activates it once it is configured. Results are read from the UI state, the
 * listeners and the recorded analytics events.
 */
#include "services/RewardedButton.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/RectTransform.h"
#include "services/Advertisement.h"
#include "services/DebugInterstitial.h"
#include "support/EngineFixture.h"

namespace {

using BrelkTools::PlimoManager::Advertisement;
using namespace BrelkTools::PlimoManager::Advertisements::RewardedButtons;

class RewardedButtonTest : public Testing::EngineTest {
protected:
    // The settings file is written before the hooks and the component run, so they start with it
    // in place. The banner is switched off before the first frame, while the component has not
    // started yet. `sink` is set here, so `Events()` may be used only after this call.
    Advertisement& Launch(const char* debugAds) {
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        sink = &Platform::Sdk::SdkServices::Current().UseRecordingSink();
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        Advertisement& ads = Make("Advertisement").AddComponent<Advertisement>();
        ads.showBannerAtStart = false;
        Step(2);
        return ads;
    }
    // Returns the button still inactive. Its references and sprites must be set before it wakes,
    // and the caller can add listeners before activating it.
    RewardedButtonSwitchSprite& MakeButton(bool rotate = false) {
        Platform::GameObject& go = Platform::GameObject::CreateInactive("Rewarded");
        go.AddComponent<Platform::RectTransform>();
        auto& image = go.AddComponent<Platform::Image>();
        auto& button = go.AddComponent<Platform::Button>();
        auto& rewarded = go.AddComponent<RewardedButtonSwitchSprite>();
        rewarded.image = &image;
        rewarded.button = &button;
        rewarded.spriteVideoAvailable = "video";
        rewarded.spriteVideoNotAvailable = "novideo";
        rewarded.rotateVideoNotAvailable = rotate;
        rewarded.rewardedPlacement = "Revive";
        return rewarded;
    }
    int Events(const std::string& name) const {
        int n = 0;
        // Comparison binds tighter than `+=`, so each match adds true, which counts as 1.
        for (const auto& r : sink->Records()) n += r.data.value("event", std::string()) == name;
        return n;
    }
    Platform::Sdk::RecordingAnalyticsSink* sink = nullptr;
};

TEST_F(RewardedButtonTest, WithoutAVideoTheButtonShowsItAtOnceAndStillProposes) {
    Launch(R"({"fillRate": 0})");
    RewardedButtonSwitchSprite& button = MakeButton();
    button.GetGameObject().SetActive(true);
    // No frame has been stepped since activation, so the sprite, the disabled state and both
    // propose events must come from the activation itself. The proposal is counted once in total
    // and once for the placement.
    EXPECT_EQ(button.image->Sprite(), "novideo");
    EXPECT_FALSE(button.button->Interactable());
    EXPECT_EQ(Events("AdsEstimation:Rewarded:Propose"), 1);
    EXPECT_EQ(Events("AdsEstimation:Rewarded:Placement:Revive:Propose"), 1);
}

TEST_F(RewardedButtonTest, AClickShowsTheVideoAndReportsTheReward) {
    Launch(R"({"latency": 0, "autoClose": 0})");
    RewardedButtonSwitchSprite& button = MakeButton();
    std::vector<bool> after;
    int before = 0;
    button.OnClickBeforeRewarded.Add([&] { ++before; });
    button.OnClickAfterRewarded.Add([&](bool r) { after.push_back(r); });
    button.GetGameObject().SetActive(true);
    EXPECT_EQ(button.image->Sprite(), "video");
    EXPECT_TRUE(button.button->Interactable());
    button.OnClick();
    EXPECT_EQ(before, 1);
    EXPECT_NE(GetEngine().FindObjectOfType<Brelk::Internal::DebugAds::DebugInterstitial>(), nullptr);
    // 430 frames, a little over 7 s, are enough for the ad to play and close. Comparing the whole
    // vector also proves that the reward is reported just once.
    Step(7 * 60 + 10);
    EXPECT_EQ(after, std::vector<bool>{true});
}

TEST_F(RewardedButtonTest, TheSpinnerTicksInWholeSteps) {
    Launch(R"({"fillRate": 0})");
    RewardedButtonSwitchSprite& button = MakeButton(true);
    // Steps are 45 degrees and the angle is rounded down: 100 holds two whole steps and gives 90,
    // and 44.9 holds none and gives 0.
    EXPECT_FLOAT_EQ(button.SteppedAngle(100), 90);
    EXPECT_FLOAT_EQ(button.SteppedAngle(44.9f), 0);
    button.GetGameObject().SetActive(true);
    EXPECT_TRUE(button.rotateTweener.IsActive());
    Step(20); // a third of a turn
    const float z = button.image->GetTransform().LocalEulerAngles().z;
    // Adding a full turn keeps the argument of `fmod` positive for a negative angle without
    // changing the remainder. The check after it rules out an icon that never moved, since 0 is a
    // whole step too.
    EXPECT_NEAR(std::fmod(z + 360.0f, 45.0f), 0.0f, 0.01f) << z;
    EXPECT_GT(z, 1.0f);
}

TEST_F(RewardedButtonTest, TheNoButtonAppearsAfterItsDelay) {
    Launch(R"({})");
    Platform::GameObject& root = Platform::GameObject::CreateInactive("Offer");
    root.AddComponent<Platform::RectTransform>();
    auto& offer = root.AddComponent<ButtonYesNoRewarded>();
    Platform::GameObject& no = Make("No", &root.GetTransform());
    no.AddComponent<Platform::RectTransform>();
    auto& group = no.AddComponent<Platform::CanvasGroup>();
    offer.noButtonCanvasGroup = &group;
    root.SetActive(true);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.Interactable());
    // 55 frames are about 0.92 s and the button is still hidden. 30 more make about 1.42 s, by
    // which time the delay and the fade must both be over.
    Step(55);
    EXPECT_EQ(group.Alpha(), 0);
    Step(30);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(group.Interactable());
    int noClicks = 0;
    offer.OnNo.Add([&] { ++noClicks; });
    offer.OnClickNo();
    EXPECT_EQ(noClicks, 1);
}

} // namespace
