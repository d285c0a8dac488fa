/*
 * Checks that the start-up hooks build the SDK objects, that the managers start once, and that
 * level calls and banner sizes come out as expected. Tests that need the SDK run the hooks
 * themselves through RunAll, and those that inspect events install the recording sink before doing
 * so. The remaining tests read a component, the constants or the banner calculation directly.
 */
#include "services/BrelkSDK.h"

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/sdk/SdkServices.h"
#include "services/AttributionManager.h"
#include "services/BrelkInternal.h"
#include "services/CrossPromoManager.h"
#include "services/SdkAnalyticsManager.h"
#include "support/EngineFixture.h"

namespace {

using Brelk::Internal::BrelkInternal;
using Brelk::PlimoSDK::BrelkSDK;
using Brelk::PlimoSDK::SDKSetup;
using Platform::Sdk::SdkServices;

class BrelkSDKTest : public Testing::EngineTest {};

TEST_F(BrelkSDKTest, TheStartUpMakesTheSdkObjectsAndStartsAnalyticsOnce) {
    // The sink has to be in place before the hooks run, because the start-up events are counted
    // below.
    auto& sink = SdkServices::Current().UseRecordingSink();
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    Platform::GameObject* sdk = GetEngine().Find(SDKSetup::MainObjectName());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(BrelkSDK::Instance(), sdk->GetComponent<BrelkSDK>());
    EXPECT_NE(sdk->GetComponent<Brelk::PlimoSDK::CrossPromo::CrossPromoManager>(), nullptr);
    EXPECT_NE(sdk->GetComponent<Brelk::Internal::CrossPromo::CrossPromoManager>(), nullptr);
    EXPECT_NE(BrelkInternal::CrossPromo(), nullptr);
    EXPECT_NE(BrelkSDK::Analytics(), nullptr);
    Platform::GameObject* attribution =
        GetEngine().Find(Brelk::Internal::Analytics::AttributionManager::objectName);
    ASSERT_NE(attribution, nullptr);
    EXPECT_TRUE(attribution->GetComponent<Brelk::Internal::Analytics::AttributionManager>()->IsInitialized());
    EXPECT_EQ(BrelkInternal::Analytics().ManagerCount(), 2u);
    const std::size_t records = sink.Records().size();
    EXPECT_GE(records, 9u);
    EXPECT_EQ(sink.Records().back().data["kind"], "activateApp");

    const std::size_t objects = GetEngine().Objects().size();
    // A second setup must return false and leave both the object count and the record count
    // unchanged; otherwise managers would be doubled and launch events sent twice.
    EXPECT_FALSE(SDKSetup::SetupSDK());
    EXPECT_EQ(GetEngine().Objects().size(), objects);
    EXPECT_EQ(sink.Records().size(), records);
}

// No scene is loaded here. The test checks that the object belongs to the persistent scene, which
// is what keeps it across a load.
TEST_F(BrelkSDKTest, TheSdkObjectsSurviveASceneLoad) {
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    Platform::GameObject* sdk = GetEngine().Find(SDKSetup::MainObjectName());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->GetScene(), &GetEngine().Scenes().PersistentScene());
}

TEST_F(BrelkSDKTest, CrossPromotionConsentsAndSaysWhy) {
    Platform::LogCapture log;
    auto& promo = Make("Promo").AddComponent<Brelk::PlimoSDK::CrossPromo::CrossPromoManager>();
    EXPECT_TRUE(promo.GetGdprValue());
    EXPECT_TRUE(promo.CheckGdprCountry());
    // Both consent queries return true, but the message is expected only once for the two calls
    // together.
    EXPECT_EQ(log.Count("Cross Promo sdk is not imported, will return default value: true"), 1);
    EXPECT_EQ(Brelk::PlimoSDK::CrossPromo::CrossPromoManager::DefaultSquarePosition(),
              Platform::Vec2(400, 600));
}

TEST_F(BrelkSDKTest, TheConstantsComeFromTheirResource) {
    EXPECT_EQ(BrelkInternal::Constants().InterstitialDelay, 30);
    EXPECT_EQ(BrelkInternal::Constants().BannerHeight, 200);
    // The shipped banner is 50 dp high: 138 px on the headless 1080x1920 screen at 440 dpi.
    EXPECT_EQ(BrelkInternal::Constants().BannerHeightDp, 50);
    EXPECT_EQ(BrelkInternal::Constants().BannerPixels(), 138);
    ASSERT_NE(BrelkInternal::ConfigurationObject(), nullptr);
    EXPECT_TRUE(BrelkInternal::ConfigurationObject()->attributionDevKey.empty());
}

TEST_F(BrelkSDKTest, TheSdkLevelApiSendsThroughTheFanOut) {
    auto& sink = SdkServices::Current().UseRecordingSink();
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    // Removes the start-up events so that only the level calls remain.
    sink.Clear();
    auto level = BrelkSDK::Analytics()->GetLevel("Level_0007");
    EXPECT_EQ(level->LevelNumber(), 7);
    level->ProgressionStart();
    level->EarnMoney(5, 20);
    level->ProgressionComplete(3);
    std::vector<std::string> events;
    for (const auto& r : sink.Records())
        if (r.service == "gameanalytics")
            events.push_back(r.data.value("event", r.data.value("status", std::string())));
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "ClaimableMoney:Level_0007", "TotalMoney:Level_0007",
                                                "Complete", "Time:Level_0007"}));
    Platform::LogCapture log;
    // A key without the expected form still yields a level object, numbered 0, and logs one
    // warning.
    EXPECT_EQ(BrelkSDK::Analytics()->GetLevel("Stage_3")->LevelNumber(), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is not a level key"), 1);
}

// The name becomes the test suffix, and pixels is the height used when dp is 0.
struct BannerCase {
    const char* name;
    float dp;
    int pixels;
    float dpi;
    int expected;
};

class BannerPixelsTest : public ::testing::TestWithParam<BannerCase> {};

// The height is dp * dpi / 160, rounded to a whole pixel. Exact halves go to the even number: 50 *
// 440 / 160 = 137.5 gives 138, but 50 * 264 / 160 = 82.5 gives 82. Plain rounding up of halves
// would break the tablet case.
TEST_P(BannerPixelsTest, TheBannerIsAsHighAsItsDensityIndependentHeightOnThisScreen) {
    Brelk::Internal::ConfigurationConstants constants;
    constants.BannerHeightDp = GetParam().dp;
    constants.BannerHeight = GetParam().pixels;
    EXPECT_EQ(constants.BannerPixels(GetParam().dpi), GetParam().expected);
}

// The last two cases are the fallbacks: a dp of 0 returns the pixel height unscaled, and a dpi of
// 0 is treated as 160, so 50 dp stays 50 pixels.
INSTANTIATE_TEST_SUITE_P(Densities, BannerPixelsTest,
                         ::testing::Values(BannerCase{"Phone440Dpi", 50, 200, 440, 138},
                                           BannerCase{"Baseline160Dpi", 50, 200, 160, 50},
                                           BannerCase{"Desktop96Dpi", 50, 200, 96, 30},
                                           BannerCase{"Tablet264Dpi", 50, 200, 264, 82},
                                           BannerCase{"NoDpGivesPixels", 0, 200, 440, 200},
                                           BannerCase{"UnknownDensityIsBaseline", 50, 200, 0, 50}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
