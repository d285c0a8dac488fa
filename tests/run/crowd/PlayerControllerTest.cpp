/*
 * Drives the run's head through a small level built in code and checks where it ends up: steering,
 * obstacles, bends, its trail, distance events and the crowd in line. A test builds a track, feeds
 * touch phases through Finger, lets time pass with Step or Run and then reads the controller. The
 * lateral place is a fraction of the track's width, with 0.5 on the centre line and larger values
 * to the right. The crowd tests at the end have their own fixture, because the member template has
 * to be set before the level's first frame.
 */
#include "run/crowd/PlayerController.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/RunFixture.h"
#include "run/crowd/PlayerVisual.h"

using namespace Platform;
using Gravik::Levels::LevelSceneDefault;
using States = LevelSceneDefault::States;

namespace {

class PlayerControllerTest : public Testing::RunTest {
protected:
    // The points lie on one line along +z, so world z matches the distance run and world x is the
    // offset from the centre line. The level is in Play on return, so a test can send touches
    // straight away.
    void StraightLevel() { MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200), Vec3(0, 0, 300)}); }
};

TEST_F(PlayerControllerTest, TheLevelReachesPlayAndTheHeadStandsOnTheTrack) {
    StraightLevel();
    ASSERT_EQ(level->State(), States::Play);
    EXPECT_TRUE(controller->GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(sphere->Radius(), controller->collisionRadius);
    ASSERT_NE(controller->PlayerControllerSpline(), nullptr);
    EXPECT_EQ(controller->PlayerControllerSpline()->GetGameObject().Name(), "PlayerControllerSpline");
}

TEST_F(PlayerControllerTest, AdvancesAtItsSpeedAlongTheTrack) {
    StraightLevel();
    float start = controller->OnSplineDistance();
    Run(2.0f);
    // Two seconds at about 10 units a second. The half unit of slack leaves room for the physics
    // steps at either end of the run.
    EXPECT_NEAR(controller->OnSplineDistance() - start, 20.0f, 0.5f);
    Vec3 p = controller->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, controller->OnSplineDistance(), 1e-2f);
    EXPECT_NEAR(controller->XPosition(), 0.5f, 1e-4f);
}

TEST_F(PlayerControllerTest, KeepsItsWorldSpeedOnTheOutsideOfABend) {
    // A quarter circle of radius 30 to the right; the head runs 8 units right of the centre line.
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(8.79f, 0, 41.21f), Vec3(30, 0, 50), Vec3(60, 0, 50),
               Vec3(100, 0, 50)});
    // The drag goes left by 0.4 of the screen, from 0.5 to 0.1 across the track, which is 8 units
    // off the centre line on a track 20 units wide. In a right-hand bend that is the longer way
    // round, so the distance along the spline has to grow more slowly than the head moves in the
    // world.
    Finger(TouchPhase::Began, 540);
    Step();
    Finger(TouchPhase::Moved, 540 - 0.4f * ScreenWidth());
    Step();
    Finger(TouchPhase::Ended, 540 - 0.4f * ScreenWidth());
    Run(0.5f);
    // Inside the bend now on the left (outside of a right turn): measure the world path.
    Vec3 before = controller->GetTransform().Position();
    // Adds up the straight hops between steps, with one frame per physics step. The sum divided by
    // the time of the 100 steps is the head's average world speed, whatever the distance along the
    // spline did meanwhile.
    float travelled = 0;
    for (int i = 0; i < 100; ++i) {
        Step(1, Time::FixedDeltaTime());
        Vec3 now = controller->GetTransform().Position();
        travelled += glm::length(now - before);
        before = now;
    }
    EXPECT_NEAR(travelled / (100 * Time::FixedDeltaTime()), controller->velocityDefault, 0.6f);
}

TEST_F(PlayerControllerTest, ADragOfATenthOfTheScreenMovesATenthOfTheTrack) {
    StraightLevel();
    Finger(TouchPhase::Began, 540);
    Step();
    Finger(TouchPhase::Moved, 540 + 0.1f * ScreenWidth());
    Run(0.1f);
    EXPECT_NEAR(controller->XPosition(), 0.6f, 1e-3f);
    Vec3 right = controller->OnSplineRotation() * Vec3(1, 0, 0);
    // A tenth of the 20 unit track is 2 units. Projecting the offset onto the track's own
    // right-hand axis leaves only the sideways part.
    EXPECT_NEAR(glm::dot(controller->GetTransform().Position() - controller->OnSplinePosition(), right), 2.0f,
                1e-2f);
    EXPECT_TRUE(controller->FingerOnScreen());
    Finger(TouchPhase::Ended, 540 + 0.1f * ScreenWidth());
    Run(0.1f);
    EXPECT_FALSE(controller->FingerOnScreen());
    EXPECT_FLOAT_EQ(controller->Delta(), 0.0f);
}

TEST_F(PlayerControllerTest, AStillFingerAddsNothing) {
    StraightLevel();
    // Touching down at 700 instead of 540 must not pull the head anywhere: steering follows the
    // finger's movement since touch down, not its place on the screen.
    Finger(TouchPhase::Began, 700);
    Run(0.5f);
    EXPECT_FLOAT_EQ(controller->Delta(), 0.0f);
    EXPECT_NEAR(controller->XPosition(), 0.5f, 1e-5f);
}

// Frames faster than physics steps: every frame's drag must count, however many frames fall
// between two steps.
struct DragCase {
    const char* name;
    float frame;
};
// GoogleTest finds this overload by the argument's type and uses it to print the row in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const DragCase& row, std::ostream* os) {
    *os << row.name;
}
class DragAccumulationTest : public PlayerControllerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragAccumulationTest, DragsOfSeveralFramesBetweenTwoStepsAddUp) {
    StraightLevel();
    const float frame = GetParam().frame;
    Finger(TouchPhase::Began, 300);
    Step(1, frame);
    // 30 frames of 1/100 of the screen each: 0.3 track widths in all.
    float x = 300;
    for (int i = 0; i < 30; ++i) {
        // The finger's place keeps growing from frame to frame, so each move differs from the last
        // by 0.01 of the screen. If a physics step used only the newest frame's difference, the
        // high frame rates would end well short of 0.8.
        x += 0.01f * ScreenWidth();
        Finger(TouchPhase::Moved, x);
        Step(1, frame);
    }
    // Gives physics time to take in the moves of the last frames before the position is read: 0.5
    // + 30 * 0.01 = 0.8.
    Run(0.1f, frame);
    EXPECT_NEAR(controller->XPosition(), 0.8f, 2e-3f);
}

// The lambda turns each row's name into the test's suffix, so the names must be unique and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rates, DragAccumulationTest,
                         ::testing::Values(DragCase{"At30Fps", 1.0f / 30}, DragCase{"At60Fps", 1.0f / 60},
                                           DragCase{"At120Fps", 1.0f / 120},
                                           DragCase{"At240Fps", 1.0f / 240}),
                         [](const ::testing::TestParamInfo<DragCase>& row) { return row.param.name; });

TEST_F(PlayerControllerTest, ADragPastTheEdgeKeepsTheSphereOnTheTrack) {
    StraightLevel();
    Finger(TouchPhase::Began, 10);
    Step();
    Finger(TouchPhase::Moved, ScreenWidth() - 1);
    // The frame lasts only a millisecond, so the target is read right after the move, before the
    // head has had time to follow it.
    Step(1, 0.001f);
    EXPECT_FLOAT_EQ(controller->XPositionTarget(), 1.0f) << "the target is clamped to the track at once";
    Run(0.1f);
    // The target may reach the edge but the head stops 0.05 short of it: 1 unit on a 20 unit
    // track, which leaves room for the sphere.
    EXPECT_NEAR(controller->XPosition(), 0.95f, 1e-4f);
    // Dragging back by nearly a whole screen shows that the overshoot was dropped. From the
    // clamped 1.0 the target comes down to about 0; had it stayed near 1.5, the same drag would
    // leave the head around the middle.
    Finger(TouchPhase::Moved, 0);
    Run(0.1f);
    EXPECT_NEAR(controller->XPosition(), 0.05f, 1e-4f);
}

TEST_F(PlayerControllerTest, AHeldEventWithoutATouchDownStartsFromThere) {
    StraightLevel();
    BrelkTools::TouchInput::FingerTouch finger;
    finger.current = Vec2(800, 500);
    // The handler is called directly with no touch down before it. It has to take the finger's
    // present place as the start, so the delta is 0 and the head does not jump towards 800.
    controller->OnTouchHeldPlay(finger);
    EXPECT_TRUE(controller->FingerOnScreen());
    EXPECT_FLOAT_EQ(controller->Delta(), 0.0f);
}

struct ObstacleCase {
    const char* name;
    float side; ///< +1: obstacle right of the centre line, -1: left
};
void PrintTo(const ObstacleCase& row, std::ostream* os) {
    *os << row.name;
}
class ObstacleTest : public PlayerControllerTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTest, OneFeelerSeeingAnObstacleStepsAwayFromIt) {
    const float side = GetParam().side;
    StraightLevel();
    controller->collisionHelperFrontFactor = 2.5f;
    controller->collisionHelperVelocity = 4;
    // For side +1 the box spans x from 0.3 to 3.7, and z from 29.5 to 30.5. The centre line itself
    // is free, so only the feeler on the box's side meets it, and the head has a clear way out on
    // the other side.
    Obstacle(Vec3(side * 2.0f, 0, 30), Vec3(3.4f, 2, 1));
    // The furthest the head strays to either side. Both start at 0, the centre line, so a head
    // that never steps aside leaves them there and fails the check at the end.
    float minX = 0, maxX = 0;
    bool inside = false;
    // One frame per physics step, so the position is looked at after every step and a brief dip
    // into the box cannot slip by between two checks.
    for (int i = 0; i < 400; ++i) {
        Step(1, Time::FixedDeltaTime());
        Vec3 p = controller->GetTransform().Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // The sphere's centre never gets into the box (nor near its faces).
        if (std::fabs(p.z - 30) < 0.5f + 0.5f && std::fabs(p.x - side * 2.0f) < 1.7f + 0.5f) inside = true;
    }
    EXPECT_FALSE(inside);
    // A head that merely stopped in front of the box would also stay out of it, so it has to be
    // seen well beyond the far face at 30.5.
    EXPECT_GT(controller->GetTransform().Position().z, 40.0f) << "the head got past the obstacle";
    if (side > 0)
        EXPECT_LT(minX, -0.2f) << "stepped to the left";
    else
        EXPECT_GT(maxX, 0.2f) << "stepped to the right";
}

INSTANTIATE_TEST_SUITE_P(Sides, ObstacleTest,
                         ::testing::Values(ObstacleCase{"ObstacleOnTheRight", 1},
                                           ObstacleCase{"ObstacleOnTheLeft", -1}),
                         [](const ::testing::TestParamInfo<ObstacleCase>& row) { return row.param.name; });

// A head held still against the end of a block next to the track's edge, where it cannot pass,
// its sphere resting on the block's corner; then dragged by the finger towards the side where it
// can pass: the head runs on within a second.
struct PinnedCase {
    const char* name;
    float blockLeft, blockRight; ///< the block's extent across the track, world units from the centre line
    float heldAt;                ///< lateral place the finger holds the head at
    float side;                  ///< the free side: -1 left, +1 right
};
void PrintTo(const PinnedCase& row, std::ostream* os) {
    *os << row.name;
}
class PinnedTest : public PlayerControllerTest, public ::testing::WithParamInterface<PinnedCase> {};

// Works in three stages: steer the head to the held place, make sure it really is stuck there,
// then drag and measure progress from the stuck position. Without the middle stage a head that was
// still creeping forward would pass the last check by itself.
TEST_P(PinnedTest, ADragTowardsTheFreeSideGetsAHeadPinnedAtABlocksEndRunningWithinASecond) {
    const PinnedCase row = GetParam();
    StraightLevel();
    // The head and the track as the level files set them.
    level->splineWidth = 10;
    controller->inputDeltaFactorDefault = 1.5f;
    controller->collisionHelperRightFactor = 0.6f;
    controller->collisionHelperFrontFactor = 1.6f;
    controller->collisionHelperVelocity = 4;
    // Centre and size come from the two extents: -3.5 and -1.5 give a block 2 wide centred on
    // -2.5. Its near face is at z 29.5.
    Obstacle(Vec3((row.blockLeft + row.blockRight) / 2, 0.6f, 30),
             Vec3(row.blockRight - row.blockLeft, 1.2f, 1));
    const float w = ScreenWidth();
    float x = 0.5f * w;
    Finger(TouchPhase::Began, x);
    Step();
    // Turns the wanted lateral place into finger travel. For 0.1 that is (0.1 - 0.5) / 1.5, about
    // -0.267 of the screen, so the finger ends near 0.233 of the width and is still on the screen.
    // On the 10 unit track the head is then held 4 units left of the middle.
    x += (row.heldAt - 0.5f) / controller->inputDeltaFactorDefault * w;
    Finger(TouchPhase::Moved, x);
    // At about 10 units a second, four seconds would take a free head well past z 30, so being
    // short of it afterwards means that the block holds it.
    Run(4.0f);
    const float pinnedAt = controller->OnSplineDistance();
    ASSERT_LT(pinnedAt, 30.0f) << "held still, the head stands against the block";
    Run(1.0f);
    ASSERT_NEAR(controller->OnSplineDistance(), pinnedAt, 0.2f) << "and stays there";
    // The drag: 0.4 screen widths a second, a finger move every frame.
    for (int frame = 0; frame < 60; ++frame) {
        // A frame moves the finger by 0.4 / 60 of the screen, which with the factor 1.5 is 0.1
        // unit on this track. From -4 the target passes the block's far end at -1.5 after 25
        // frames, which leaves more than half of the second for the head to run on.
        x += row.side * 0.4f * w / 60;
        Finger(TouchPhase::Moved, x);
        Step();
    }
    EXPECT_GT(controller->OnSplineDistance(), pinnedAt + 1.0f)
        << "the head stands at " << controller->XPosition() << " across the track";
}

INSTANTIATE_TEST_SUITE_P(Blocks, PinnedTest,
                         ::testing::Values(
                             // Its centre past the block's end: the sphere rests on the block's corner.
                             PinnedCase{"OnTheCornerOfABlockOnTheLeft", -3.5f, -1.5f, 0.1f, 1},
                             PinnedCase{"OnTheCornerOfABlockOnTheRight", 1.5f, 3.5f, 0.9f, -1}),
                         [](const ::testing::TestParamInfo<PinnedCase>& row) { return row.param.name; });

// The end of a weaving swing in front of a block in the middle of the track: the head's sphere
// meets the block's corner, its centre 0.8 units past the block's end, with room beyond, and
// the finger is already on its way back towards the middle, slowly at first. The run's push
// takes the head on round the corner and past the block within a second; the drag must not roll
// it back onto the block's face (swing after swing, that held one of the weaving players in
// front of Level02's last block for good).
class SwingBackTest : public PlayerControllerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SwingBackTest, AHeadMeetingABlocksCornerAsTheFingerSwingsBackRunsOnPastIt) {
    const float side = GetParam();
    StraightLevel();
    level->splineWidth = 10;
    controller->inputDeltaFactorDefault = 1.5f;
    controller->collisionHelperRightFactor = 0.6f;
    controller->collisionHelperFrontFactor = 1.6f;
    controller->collisionHelperVelocity = 4;
    Obstacle(Vec3(0, 0.6f, 30), Vec3(3, 1.2f, 1)); // across -1.5..1.5: the head passes 2.5 off the middle
    const float w = ScreenWidth();
    float x = 0.5f * w;
    Finger(TouchPhase::Began, x);
    Step();
    x += side * 0.231f / controller->inputDeltaFactorDefault * w; // the head 2.31 off the middle
    Finger(TouchPhase::Moved, x);
    while (controller->GetTransform().Position().z < 27.5f) Step();
    // The swing back: from rest to 0.4 screen widths a second in a fifth of a second, as a
    // weaving finger turns.
    bool past = false;
    for (int frame = 1; frame <= 60 && !past; ++frame) {
        // The speed rises over 12 frames, a fifth of a second, and then stays constant. During the
        // rise the target moves by only about 0.65 units, from 2.31 to 1.66, so it is still
        // outside the block's end at 1.5 while the head is meeting the corner.
        x -= side * 0.4f * w * std::min(static_cast<float>(frame) / 12, 1.0f) / 60;
        Finger(TouchPhase::Moved, x);
        Step();
        // The block's far face is at 30.5, so this is one unit clear of it. From 27.5 that is 4
        // units, under half a second for a head that is not held up.
        past = controller->GetTransform().Position().z > 31.5f;
    }
    EXPECT_TRUE(past) << "a second later the head stands at " << controller->GetTransform().Position().x
                      << ", " << controller->GetTransform().Position().z;
}

// The parameter is a bare number, and "-1" is not a valid test name, so the sign is turned into a
// word.
INSTANTIATE_TEST_SUITE_P(Sides, SwingBackTest, ::testing::Values(-1.0f, 1.0f),
                         [](const auto& row) { return std::string(row.param < 0 ? "Left" : "Right"); });

TEST_F(PlayerControllerTest, AWallAcrossTheTrackStopsTheHeadOutsideIt) {
    StraightLevel();
    // The wall is 40 wide on a 20 unit track, so there is no way round on either side. Its near
    // face is at z 14.5, and the head should stop with its centre about one unit before that.
    Obstacle(Vec3(0, 0, 15), Vec3(40, 4, 1));
    Run(3.0f);
    Vec3 p = controller->GetTransform().Position();
    EXPECT_LT(p.z, 14.5f - 0.99f);
    EXPECT_GT(p.z, 13.0f);
    EXPECT_TRUE(std::isfinite(controller->XPosition()));
}

TEST_F(PlayerControllerTest, TheTrailHasFixedPointsHalfAUnitApartAndAHeadOnTheController) {
    StraightLevel();
    Finger(TouchPhase::Began, 540);
    Step();
    Finger(TouchPhase::Moved, 540 + 0.2f * ScreenWidth());
    Run(1.5f);
    Spline* trail = controller->PlayerControllerSpline();
    ASSERT_NE(trail, nullptr);
    int count = trail->PointCount();
    ASSERT_GT(count, 20);
    // Leaves out the last segment: the final point moves along with the head, so its distance to
    // the fixed point before it varies between 0 and the full spacing.
    for (int i = 1; i + 1 < count; ++i)
        EXPECT_NEAR(glm::length(trail->Point(i)->Position() - trail->Point(i - 1)->Position()),
                    controller->updateSplineEvery, 1e-3f)
            << "point " << i;
    Vec3 head = trail->Point(count - 1)->Position();
    EXPECT_LT(glm::length(head - controller->GetTransform().Position()), 1e-4f);
    EXPECT_LT(glm::length(head - trail->Point(count - 2)->Position()), controller->updateSplineEvery);
}

TEST_F(PlayerControllerTest, DistanceEventsRunOnceNewestFirstAndLateOnesAtTheNextCheck) {
    StraightLevel();
    std::vector<std::string> calls;
    std::vector<float> at;
    // Records the name and the distance at the moment of the call, so that the order and the
    // lateness can both be checked afterwards.
    auto note = [&](const char* name) {
        calls.push_back(name);
        at.push_back(controller->OnSplineDistance());
    };
    controller->SubscribeProgressionEvent(5, [&] { note("a"); });
    // This callback subscribes another event while the controller is running the due ones. The new
    // event is already due at distance 0, yet it has to wait for the next check and must not
    // disturb the calls in progress.
    controller->SubscribeProgressionEvent(5, [&] {
        note("b");
        controller->SubscribeProgressionEvent(0, [&] { note("added"); });
    });
    controller->SubscribeProgressionEvent(0, [&] { note("passed"); });
    controller->SubscribeProgressionEvent(500, [&] { note("never"); });
    for (int i = 0; i < 100; ++i) Step(1, Time::FixedDeltaTime());
    // "passed" is due at once and comes first. "b" and "a" share the distance 5, and "b" runs
    // before "a" because it was subscribed later. The event at 500 is out of reach.
    ASSERT_EQ(calls, (std::vector<std::string>{"passed", "b", "a", "added"}));
    EXPECT_GE(at[1], 5.0f);
    EXPECT_LT(at[1], 5.0f + controller->progressionEventCheckEvery + 0.25f);
    EXPECT_EQ(at[1], at[2]) << "due together, run at one check";
    EXPECT_GT(at[3], at[2] + controller->progressionEventCheckEvery) << "added by a callback: the next check";
}

TEST_F(PlayerControllerTest, FingerTimeIsReportedInPercentAndIsZeroBeforePlay) {
    MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
    // Neither duration has counted anything yet, so the share would be 0 / 0; the result has to be
    // a plain 0.
    EXPECT_EQ(controller->FingerOnScreenPercent(), 0);
    controller->fingerOnScreenDuration = 3;
    controller->fingerNotOnScreenDuration = 1;
    EXPECT_EQ(controller->FingerOnScreenPercent(), 75);
    controller->fingerOnScreenDuration = 1;
    controller->fingerNotOnScreenDuration = 7;
    EXPECT_EQ(controller->FingerOnScreenPercent(), 12) << "12.5 rounds to even";
}

TEST_F(PlayerControllerTest, FingerTimeCountsPhysicsStepsOfPlay) {
    StraightLevel();
    // The level has already been through its first steps of play, so both counters are cleared to
    // make the ratio depend on the times below alone: 1.5 of 2 seconds is 75 percent.
    controller->fingerOnScreenDuration = controller->fingerNotOnScreenDuration = 0;
    Finger(TouchPhase::Began, 540);
    Run(1.5f);
    Finger(TouchPhase::Ended, 540);
    Run(0.5f);
    EXPECT_EQ(controller->FingerOnScreenPercent(), 75);
}

TEST_F(PlayerControllerTest, ADisabledControllerNoLongerSteers) {
    StraightLevel();
    controller->SetEnabled(false);
    Finger(TouchPhase::Began, 540);
    Step();
    Finger(TouchPhase::Moved, 540 + 0.2f * ScreenWidth());
    Run(0.1f);
    EXPECT_FLOAT_EQ(controller->XPositionTarget(), 0.5f);
    EXPECT_FALSE(controller->FingerOnScreen());
    controller->SetEnabled(true);
    // The touch down was missed while the controller was disabled, so this move serves as the
    // starting point and the next one, a tenth of the screen further, does the steering.
    Finger(TouchPhase::Moved, 540 + 0.3f * ScreenWidth());
    Step();
    Finger(TouchPhase::Moved, 540 + 0.4f * ScreenWidth());
    Run(0.1f);
    EXPECT_GT(controller->XPosition(), 0.55f) << "enabled again during play, the finger steers again";
}

TEST_F(PlayerControllerTest, ADestroyedControllerTakesItsTrailAndHandlersWithIt) {
    StraightLevel();
    Run(0.5f);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<Spline> trail = controller->PlayerControllerSpline();
    ASSERT_TRUE(trail);
    Destroy(controller->GetGameObject());
    Step();
    EXPECT_FALSE(trail);
    // These touches arrive after the controller is gone. There is nothing left to compare; the
    // test passes if no handler still reaches the destroyed object. The controller must not be
    // used from here on.
    Finger(TouchPhase::Began, 540);
    Step();
    Finger(TouchPhase::Moved, 900);
    Run(0.1f);
}

} // namespace

namespace {

using Gravik::Games::PlayerVisual;

class PlayerControllerCrowdTest : public Testing::RunTest {
protected:
    // The level is made without running it, so that the template is in place when the intro
    // creates the leader from it. The three steps then bring the level to Play.
    void CrowdLevel() {
        MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
        // Inactive, so that the template itself does not take part in the run and only the copies
        // made from it do.
        GameObject& templ = GameObject::CreateInactive("Member");
        controller->defaultPlayerVisual = &templ.AddComponent<PlayerVisual>();
        Step(3);
    }
    // The index is not checked here, so assert the count first. Places shift when a member leaves:
    // the same index can then mean another member.
    PlayerVisual* Member(int i) { return controller->PlayerVisuals()[static_cast<std::size_t>(i)].Get(); }
};

TEST_F(PlayerControllerCrowdTest, TheIntroMakesTheLeaderAndMembersCloseTheLineWhenOneLeaves) {
    CrowdLevel();
    ASSERT_EQ(level->State(), States::Play);
    ASSERT_EQ(controller->PlayerVisualCount(), 1);
    EXPECT_EQ(Member(0)->State(), PlayerVisual::States::Saved);
    EXPECT_EQ(Member(0)->InLineIndex(), 0);
    EXPECT_EQ(Member(0)->GetTransform().Parent(), &level->GetTransform());
    controller->AddPlayer();
    controller->AddPlayer();
    ASSERT_EQ(controller->PlayerVisualCount(), 3);
    EXPECT_EQ(Member(2)->InLineIndex(), 2);
    PlayerVisual* middle = Member(1);
    controller->PlayerVisualLeave(*middle);
    // The second call is for a member no longer in line. It must change nothing, otherwise the
    // count would fall to 1.
    controller->PlayerVisualLeave(*middle);
    ASSERT_EQ(controller->PlayerVisualCount(), 2) << "a member leaves once";
    // The member that was third moves up, so its stored index has to drop from 2 to 1 together
    // with its place in the list.
    EXPECT_EQ(Member(1)->InLineIndex(), 1);
    EXPECT_EQ(level->State(), States::Play) << "one member left: still playing";
}

TEST_F(PlayerControllerCrowdTest, TheLastMemberLeavingLosesTheLevel) {
    CrowdLevel();
    ASSERT_EQ(controller->PlayerVisualCount(), 1);
    // Has to exist before the member leaves, since the result is logged during that call: no step
    // runs between it and the checks.
    LogCapture log;
    controller->PlayerVisualLeave(*Member(0));
    EXPECT_EQ(controller->PlayerVisualCount(), 0);
    EXPECT_EQ(level->State(), States::End);
    EXPECT_EQ(level->EndType(), LevelSceneDefault::EndTypes::Lose);
    EXPECT_EQ(log.Count(LogLevel::Message, "Level result: level 0 (Level) Lose, crowd 0"), 1);
}

TEST_F(PlayerControllerCrowdTest, AJoiningAllyGoesToTheEndOfTheLine) {
    CrowdLevel();
    GameObject& allyObject = Make("Ally");
    PlayerVisual& ally = allyObject.AddComponent<PlayerVisual>();
    controller->PlayerVisualJoin(ally);
    controller->PlayerVisualJoin(ally);
    ASSERT_EQ(controller->PlayerVisualCount(), 2) << "an ally joins once";
    EXPECT_EQ(ally.InLineIndex(), 1);
    EXPECT_EQ(ally.State(), PlayerVisual::States::Saved);
    EXPECT_FALSE(ally.CanShoot()) << "no shooting during its first second";
    EXPECT_EQ(ally.GetTransform().Parent(), &level->GetTransform());
}

} // namespace
