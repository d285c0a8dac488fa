// The shipped game's skins and its ads' loading background, headless: the remote setting "Skin"
// chooses the look of the crowd and the track; an interstitial between levels puts up the loading
// background under it and takes it away with it.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrackMesh.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/RectTransform.h"
#include "run/crowd/PlayerVisual.h"
#include "services/Advertisement.h"
#include "services/DebugInterstitial.h"
#include "support/EngineFixture.h"
#include "ui/GameSkin.h"

namespace {

using Brelk::Internal::DebugAds::DebugInterstitial;
using BrelkTools::PlimoManager::Advertisement;
using BrelkTools::PlimoManager::Advertisements::LoadingAdsBackground;
using Platform::Color;

// Start writes the remote settings and the ad settings, restarts the engine on them and lets the
// level run for three seconds; the helpers then find the track, the crowd or the overlay to look
// at. The skin tests compare displayed colours with fixed values or with the shared material. The
// ad test loses a level and follows the overlay and its background together, and the haptics test
// reads back the file a won level leaves. Skin and ad spacing are statics that outlive the engine,
// so the destructor puts them back.
class ShippedSkinAndAdsPlayTest : public Testing::EngineTest {
protected:
    ~ShippedSkinAndAdsPlayTest() override {
        Advertisement::showAdsEvery = showAdsEveryBefore;
        Gravik::Skins::GameSkinSwitcher::SetRemoteSkin("");
    }
    // Initialised when the fixture is built, before Start can load any remote setting, so it holds
    // the value the destructor has to restore.
    const int showAdsEveryBefore = Advertisement::showAdsEvery;

    // The default fill rate of 0 keeps ads out of the tests that are not about them.
    void Start(const std::string& remote, const std::string& debugAds = R"({"fillRate": 0})") {
        std::ofstream(dataDir.File("remote-config.json")) << remote;
        std::ofstream(dataDir.File("debug-ads.json")) << debugAds;
        RestartEngine();
        EXPECT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        // 180 frames, so that the track and the crowd exist before the tests look for them.
        Step(60 * 3);
    }
    void PlayScript(const char* name) {
        Platform::InputScript script;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test would go on without its
        // script.
        ASSERT_TRUE(Platform::InputScript::Load(Testing::RepoContent() + "/scripts/" + name, script, error))
            << error;
        GetEngine().Get<Platform::InputSystem>().PlayScript(std::move(script));
    }
    // The renderer sits on the same object as the track mesh. Null is passed on, so the test's own
    // ASSERT reports a missing track.
    Platform::Renderer* Track() {
        auto* mesh = GetEngine().FindObjectOfType<Platform::TrackMesh>();
        return mesh ? mesh->GetGameObject().GetComponent<Platform::Renderer>() : nullptr;
    }
    // One member's first renderer stands for the whole crowd, so a difference between members
    // would not show here.
    Platform::Renderer* CrowdBody() {
        auto* member = GetEngine().FindObjectOfType<Gravik::Games::PlayerVisual>();
        if (!member) return nullptr;
        std::vector<Platform::MeshRenderer*> renderers;
        member->GetGameObject().GetComponentsInChildren(renderers);
        return renderers.empty() ? nullptr : renderers.front();
    }
    // Reads slot 0 as it is displayed, with what a skin changes. SharedMaterial(0) is the
    // material's own look, which the default-skin test compares it with.
    static Color Shown(const Platform::Renderer& r, const char* property = "_Color") {
        return r.DisplayedMaterial(0)->GetColor(property);
    }
};

TEST_F(ShippedSkinAndAdsPlayTest, TheRemoteSkinColoursTheCrowdAndTheTrack) {
    Start(R"({"values": {"Skin": "Sunset"}})");
    ASSERT_NE(Gravik::Skins::GameSkinSwitcher::Instance(), nullptr);
    ASSERT_NE(Gravik::Skins::GameSkinSwitcher::Instance()->Current(), nullptr);
    EXPECT_EQ(Gravik::Skins::GameSkinSwitcher::Instance()->Current()->skinName, "Sunset");
    Platform::Renderer* track = Track();
    ASSERT_NE(track, nullptr);
    // These values repeat the colours of the shipped Sunset skin and have to change with them.
    EXPECT_EQ(Shown(*track), Color(0.16f, 0.5f, 0.58f, 1));
    // The track carries two colours, and a skin that set only the main one would leave the old
    // shadow tint.
    EXPECT_EQ(Shown(*track, "_ShadowColor"), Color(0.08f, 0.28f, 0.36f, 1));
    Platform::Renderer* body = CrowdBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Shown(*body), Color(0.98f, 0.47f, 0.2f, 1));
}

TEST_F(ShippedSkinAndAdsPlayTest, WithoutARemoteSkinTheDefaultLookIsTheMaterialsOwn) {
    Start(R"({"values": {}})");
    EXPECT_EQ(Gravik::Skins::GameSkinSwitcher::Instance()->Current()->skinName, "Default");
    Platform::Renderer* track = Track();
    ASSERT_NE(track, nullptr);
    // Compared with the shared material instead of literals, so restyling the material needs no
    // change here, while a default skin that tints it fails.
    EXPECT_EQ(Shown(*track), track->SharedMaterial(0)->GetColor("_Color"));
    Platform::Renderer* body = CrowdBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Shown(*body), body->SharedMaterial(0)->GetColor("_Color"));
}

TEST_F(ShippedSkinAndAdsPlayTest, AnInterstitialBetweenLevelsComesWithTheLoadingBackground) {
    // An InterEvery of 0 takes away the spacing between ads, so one can come at the end of the
    // very first level.
    Start(R"({"values": {"InterEvery": 0}})", R"({"fillRate": 1, "latency": 0, "autoClose": -1})");
    // The search has to include inactive objects, because the background is switched off until an
    // ad is on.
    auto* background = GetEngine().FindObjectOfType<LoadingAdsBackground>(true);
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());
    Advertisement* ads = Advertisement::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->loadingAdsBackground.Get(), background) << "the facade found it among its children";
    PlayScript("Level01Lose.json");
    DebugInterstitial* ad = nullptr;
    // The assignment inside the condition ends the loop on the frame the overlay appears, or after
    // two minutes with ad still null.
    for (int frame = 0; frame < 60 * 120 && !(ad = GetEngine().FindObjectOfType<DebugInterstitial>());
         ++frame)
        Step();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(background->GetGameObject().ActiveSelf()) << "up while the ad is on";
    auto* rect = ad->GetHideButton()->GetGameObject().GetComponent<Platform::RectTransform>();
    Platform::Vec3 c[4];
    rect->GetWorldCorners(c);
    // Eight seconds outlast the close button's timer; a tap before that would be ignored. The
    // corners read above are used again afterwards, so the button has to stay where it was.
    Step(60 * 8);
    auto& input = GetEngine().Get<Platform::InputSystem>();
    input.FeedFinger(4, Platform::TouchPhase::Began, (c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    Step();
    input.FeedFinger(4, Platform::TouchPhase::Ended, (c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    Step(2);
    EXPECT_EQ(GetEngine().FindObjectOfType<DebugInterstitial>(), nullptr);
    EXPECT_FALSE(background->GetGameObject().ActiveSelf()) << "gone with the ad";
}

TEST_F(ShippedSkinAndAdsPlayTest, APlayedLevelLeavesItsPulsesInHapticsJsonl) {
    Start(R"({"values": {}})");
    PlayScript("Level01Win.json");
    // 1500 frames, 25 seconds of the winning script, give the crowd time to shoot.
    Step(60 * 25);
    std::ifstream file(dataDir.File(Platform::Sdk::SdkServices::hapticsFileName));
    ASSERT_TRUE(file.good()) << "the shots and explosions vibrate";
    int lines = 0;
    // Each line is one record, matched as plain text, so the check depends on the JSON being
    // written without spaces after the colons.
    for (std::string line; std::getline(file, line);) {
        EXPECT_NE(line.find(R"("service":"haptics")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"("kind":")"), std::string::npos) << line;
        ++lines;
    }
    // An empty file would pass the loop without a single check.
    EXPECT_GE(lines, 1);
}

} // namespace
