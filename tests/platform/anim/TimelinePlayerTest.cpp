/*
 * Plays the level-transition timeline and checks that its activation, movement, animator and
 * signal tracks act at the right times. The fixture binds two inactive objects to the timeline's
 * names and records each signal and each stop. Tests then drive the player with Play, Pause, Stop
 * or SetTime, step frames and compare object states with the time reached, where 60 frames are one
 * second. The recorded lists show which events fired, how often and in which order.
 */
#include "platform/anim/TimelinePlayer.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

/// The level-transition sequence: a runner that jumps into the next level and dances, a portal
/// shown meanwhile, and two events.
class TimelinePlayerTest : public Testing::EngineTest {
protected:
    TimelinePlayerTest() {
        asset = GetEngine().Assets().Load<TimelineAsset>("timelines/LevelTransition.json");
        // Both bound objects begin inactive, so finding one active proves that the timeline
        // switched it on, and the revert at the end has a known state to return to.
        jumper = &GameObject::CreateInactive("Jumper");
        jumper->GetTransform().SetPosition({0, 0, 100});
        animator = &jumper->AddComponent<Animator>();
        animator->SetController(GetEngine().Assets().Load<AnimatorController>("animators/CrowdMember.json"));
        portal = &GameObject::CreateInactive("Portal");
        player = &Make("Director").AddComponent<TimelinePlayer>();
        player->timeline = asset;
        player->SetBinding("Jumper", jumper);
        player->SetBinding("Portal", portal);
        // Stores the engine time of each stop, so its size gives the number of stops and its
        // values the frame they happened on.
        player->stopped.Add([this](TimelinePlayer&) { stops.push_back(Time::Now()); }, player);
        player->signaled.Add([this](const std::string& name) { signals.push_back(name); }, player);
    }

    TimelineAsset* asset = nullptr;
    GameObject* jumper = nullptr;
    GameObject* portal = nullptr;
    Animator* animator = nullptr;
    TimelinePlayer* player = nullptr;
    std::vector<double> stops;
    std::vector<std::string> signals;
};

TEST_F(TimelinePlayerTest, LevelTransitionRunsItsTracksAtTheirTimesAndRaisesStopped) {
    ASSERT_NE(asset, nullptr);
    EXPECT_DOUBLE_EQ(player->Duration(), 2.0);
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(jumper->ActiveSelf()) << "its activation clip starts at 0";
    EXPECT_FALSE(portal->ActiveSelf());
    EXPECT_TRUE(animator->GetTrigger("Move")) << "the marker at 0 fires inside Play";
    Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run"))
        << "the trigger is seen by the animator the same frame";

    // Together with the frame above this makes 24, or 0.4 s. The time comments below all count
    // from Play.
    Step(23); // 0.4 s
    EXPECT_TRUE(portal->ActiveSelf());
    Step(24); // 0.8 s: top of the jump
    EXPECT_NEAR(player->Time(), 0.8, 1e-4);
    EXPECT_NEAR(glm::distance(jumper->GetTransform().Position(), Vec3(0, 4, 108)), 0, 1e-3f);
    EXPECT_EQ(signals, (std::vector<std::string>{"Jump"}));
    Step(24); // 1.2 s: half-way down, smoothstepped
    // Smoothstep gives exactly 0.5 at the half-way point, so the position is the midpoint between
    // (0, 4, 108) and (0, 0, 116).
    EXPECT_NEAR(glm::distance(jumper->GetTransform().Position(), Vec3(0, 2, 112)), 0, 1e-3f);
    Step(24); // 1.6 s: landed, dance
    EXPECT_EQ(signals, (std::vector<std::string>{"Jump", "Landed"}));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Dance"));
    Step(6); // 1.7 s
    EXPECT_NEAR(glm::distance(jumper->GetTransform().Position(), Vec3(0, 0, 116)), 0, 1e-3f)
        << "held after the last key";
    EXPECT_TRUE(stops.empty());

    Step(12); // 1.9 s
    EXPECT_FALSE(jumper->ActiveSelf()) << "its clip ended";
    // Frame 119, one short of the two-second end, so the player must still be running.
    Step(5);
    EXPECT_TRUE(player->IsPlaying());
    Step(1); // 2.0 s
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0], 2.0, 1e-4) << "stopped on the frame that reached the end";
    EXPECT_FALSE(portal->ActiveSelf()) << "the portal reverts to how it was";
    EXPECT_FALSE(jumper->ActiveSelf());
    Step(30);
    // Another half second adds no second stop event.
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(TimelinePlayerTest, PauseHoldsTheTimeAndStopRewindsAndRaisesStopped) {
    player->Play();
    Step(30);
    player->Pause();
    Step(30);
    // 30 frames before the pause are 0.5 s; the 30 frames during it add nothing. Play then resumes
    // from there instead of starting over, so 6 more frames reach 0.6.
    EXPECT_NEAR(player->Time(), 0.5, 1e-4);
    EXPECT_EQ(player->State(), TimelinePlayState::Paused);
    player->Play();
    Step(6);
    EXPECT_NEAR(player->Time(), 0.6, 1e-4);
    player->Stop();
    EXPECT_EQ(player->State(), TimelinePlayState::Stopped);
    EXPECT_DOUBLE_EQ(player->Time(), 0);
    // Stopping by hand raises the same event as reaching the end.
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_FALSE(jumper->ActiveSelf()) << "post-playback Inactive";
    player->Stop();
    EXPECT_EQ(stops.size(), 1u) << "stopping a stopped player raises nothing";
}

TEST_F(TimelinePlayerTest, SetTimeScrubsWithoutFiringMarkers) {
    player->Play();
    // Drops anything Play itself raised, so the list shows only what SetTime does.
    signals.clear();
    // Jumps over the Jump marker, which normal playback has passed by 0.8 s. The tracks are
    // applied at once, without a Step.
    player->SetTime(1.2);
    EXPECT_TRUE(signals.empty());
    EXPECT_NEAR(glm::distance(jumper->GetTransform().Position(), Vec3(0, 2, 112)), 0, 1e-3f);
    EXPECT_TRUE(portal->ActiveSelf());
}

TEST_F(TimelinePlayerTest, LoopingPlayerFiresItsMarkersEveryLoop) {
    player->wrapMode = TimelineWrapMode::Loop;
    player->Play();
    Step(240); // four seconds: two loops
    EXPECT_EQ(signals, (std::vector<std::string>{"Jump", "Landed", "Jump", "Landed"}));
    EXPECT_TRUE(player->IsPlaying());
    // Wrapping around is not a stop, so the event stays silent while the player loops.
    EXPECT_TRUE(stops.empty());
}

TEST_F(TimelinePlayerTest, MissingBindingsAreSkippedWithOneWarning) {
    LogCapture log;
    player->SetBinding("Portal", nullptr);
    player->Play();
    // 130 frames cover the whole two seconds, so one warning means once per playback and not once
    // per frame. The other tracks still run to the end.
    Step(130);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Portal\""), 1);
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_FALSE(portal->ActiveSelf());
}

TEST_F(TimelinePlayerTest, PlayWithoutTimelineWarnsAndDoesNothing) {
    LogCapture log;
    player->timeline = nullptr;
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(TimelinePlayerTest, DisabledPlayerPausesWhereItIs) {
    player->Play();
    Step(12);
    player->SetEnabled(false);
    Step(60);
    EXPECT_NEAR(player->Time(), 0.2, 1e-4);
    // Enabling is enough to go on from 0.2 s; no second Play is needed, and the 60 frames spent
    // disabled are not caught up.
    player->SetEnabled(true);
    Step(12);
    EXPECT_NEAR(player->Time(), 0.4, 1e-4);
}

} // namespace
