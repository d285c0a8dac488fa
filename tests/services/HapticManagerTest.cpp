/*
 * Checks how impact requests turn into device pulses. A request plays nothing by itself: the tests
 * ask, step frames of 1/60 s, then read the device's record, in which index 0 is the newest pulse.
 * Between them the tests pin the choice within a frame, the 0.1 s gap between pulses, the short
 * life of a waiting request and the player's switch.
 */
#include "services/HapticManager.h"

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "game/Game.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SdkServices.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Platform::Sdk::ImpactStyle;
using Platform::Sdk::SdkServices;
using Utils::HapticManager;

namespace {

class HapticManagerTest : public Testing::EngineTest {
protected:
    HapticManagerTest() {
        NimbKit::AutoCreatedServices::Ensure<NimbTime>();
        manager = HapticManager::Instance();
        Step(); // wake and start
    }
    Sdk::HapticsDevice& Device() { return SdkServices::Current().Haptics(); }
    HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, TheStrongestRequestOfAFrameWins) {
    ASSERT_NE(manager, nullptr);
    manager->LightImpact();
    manager->HeavyImpact();
    Step();
    ASSERT_EQ(Device().Count(), 1u);
    EXPECT_EQ(Device().Recent(0).style, ImpactStyle::Heavy);
    Step(10);
    EXPECT_EQ(Device().Count(), 1u) << "requests do not queue";
}

TEST_F(HapticManagerTest, ABurstGivesOnePulse) {
    for (int i = 0; i < 20; ++i) manager->LightImpact();
    Step(10);
    EXPECT_EQ(Device().Count(ImpactStyle::Light), 1u);
}

TEST_F(HapticManagerTest, RequestsEveryFramePulseOnceEveryTenthOfASecond) {
    // 1/60 s frames: a pulse, then the first frame at or after each 0.1 s mark.
    for (int i = 0; i < 60; ++i) {
        manager->LightImpact();
        Step();
    }
    // The 60 frames are 1 s and 0.1 s is 6 frames, which gives 10 pulses. If rounding makes the
    // gap fall just short at the sixth frame, a pulse comes each 7 frames, which gives 9.
    EXPECT_GE(Device().Count(), 9u);
    EXPECT_LE(Device().Count(), 10u);
    // Records run from newest to oldest, so the later time is at `i`. The small tolerance absorbs
    // rounding in the summed frame times.
    for (int i = 0; i + 1 < Device().RecentCount(); ++i)
        EXPECT_GE(Device().Recent(i).time - Device().Recent(i + 1).time, 0.1 - 1e-4);
}

TEST_F(HapticManagerTest, ARequestRightAfterAPulseExpiresBeforeTheLimitEnds) {
    manager->MediumImpact();
    Step();
    ASSERT_EQ(Device().Count(), 1u);
    Step();
    manager->LightImpact(); // pending for 0.05 s, the limit lasts 0.1 s
    // A pending time of 0.05 s is 3 frames and the limit is 6, so the request is gone before a
    // pulse is allowed. Twelve frames cover both.
    Step(12);
    EXPECT_EQ(Device().Count(), 1u);
}

TEST_F(HapticManagerTest, ResetLiftsTheRateLimit) {
    manager->LightImpact();
    Step();
    // Without this the next request would come one frame after a pulse, well inside the 0.1 s
    // limit.
    manager->Reset();
    manager->MediumImpact();
    Step();
    ASSERT_EQ(Device().Count(), 2u);
    EXPECT_EQ(Device().Recent(0).style, ImpactStyle::Medium);
}

// The 30 frames would be 0.5 s at normal speed, enough for several pulses. A single one shows that
// the limit runs on scaled time, which stands still here.
TEST_F(HapticManagerTest, StoppedGameTimePlaysAtMostOnePulse) {
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        manager->LightImpact();
        Step();
    }
    EXPECT_EQ(Device().Count(), 1u);
}

TEST_F(HapticManagerTest, ThePlayersVibrationSwitchStopsEveryPulse) {
    auto& game = Make("Game").AddComponent<NimbGame::Games::Game>();
    game.GetPlayerSetting().SetVibratorEnabled(false);
    for (int i = 0; i < 30; ++i) {
        manager->HeavyImpact();
        Step();
    }
    EXPECT_EQ(Device().Count(), 0u);
    // What was asked while off is not felt once the switch is back on.
    manager->LightImpact();
    // The request has to meet a frame while the switch is still off. The ten frames after
    // switching on would reveal it if it had been kept.
    Step();
    game.GetPlayerSetting().SetVibratorEnabled(true);
    Step(10);
    EXPECT_EQ(Device().Count(), 0u);
    manager->MediumImpact();
    Step();
    ASSERT_EQ(Device().Count(), 1u);
    EXPECT_EQ(Device().Recent(0).style, ImpactStyle::Medium);
}

} // namespace
