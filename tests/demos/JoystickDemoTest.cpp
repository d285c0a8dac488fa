/*
 * Drives the joystick demo through raw finger events and checks what the stick moves: the runner,
 * the ball and the mode label. The constructor loads the scene and finds the demo object, through
 * which the tests reach the runner, the stick and the text. Finger feeds one event and then runs
 * frames, so a drag is a Began, a Moved and an Ended call in that order, with the frame counts
 * setting how long the stick is held.
 */
#include "demos/JoystickDemo.h"

#include <gtest/gtest.h>

#include "input/BallControler.h"
#include "input/VirtualJoystick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::VirtualJoysticks::JoystickTypes;

namespace {

/// The joystick scene at 1080x1920: the stick rests at (540, 420), the mode button is at the top.
class JoystickDemoTest : public Testing::EngineTest {
protected:
    // A constructor cannot use the ASSERT_ macros, so a failed load or a missing demo does not
    // stop here; tests that use demo check it for null first.
    JoystickDemoTest() {
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("JoystickDemo"));
        Step(2);
        demo = GetEngine().FindObjectOfType<Gravik::JoystickDemo>();
    }
    // The finger id is the same in each call, which is what joins separate calls into one drag.
    // The frames run after the event, so the finger stays at (x, y) for that long.
    void Finger(TouchPhase phase, float x, float y, int frames = 1) {
        GetEngine().Get<InputSystem>().FeedFinger(1, phase, x, y);
        Step(frames);
    }
    Vec3 Runner() const { return demo->target->Position(); }

    Gravik::JoystickDemo* demo = nullptr;
};

TEST_F(JoystickDemoTest, DraggingTheStickWalksTheRunnerThatWayAndStopsAtTheFence) {
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->target.Get(), nullptr);
    const Vec3 start = Runner();
    Finger(TouchPhase::Began, 540, 420, 2);
    // The drag goes from (540, 420) by 200 right and 100 up, so x must grow more than z in the
    // checks below.
    Finger(TouchPhase::Moved, 740, 520, 30);
    const Vec3 half = Runner();
    EXPECT_GT(half.x - start.x, 0.5f);
    EXPECT_GT(half.z - start.z, 0.2f);
    EXPECT_GT(half.x - start.x, half.z - start.z) << "more right than forward, as the drag";
    // Holds almost the same pull for 300 more frames, long enough to reach the arena's edge, where
    // x must equal arenaHalfSize rather than merely come near it.
    Finger(TouchPhase::Moved, 740, 521, 300);
    EXPECT_FLOAT_EQ(Runner().x, demo->arenaHalfSize);
    // Opened just before the lift, so the single line counted below belongs to this release.
    LogCapture log(false);
    Finger(TouchPhase::Ended, 740, 521, 2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Joystick demo: the runner stands at"), 1);
    const Vec3 rest = Runner();
    Step(30);
    EXPECT_EQ(Runner(), rest) << "a lifted finger leaves the runner where it stands";
}

TEST_F(JoystickDemoTest, TheModeButtonCyclesFixedFloatingDynamic) {
    ASSERT_NE(demo, nullptr);
    auto* stick = demo->joystick.Get();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->JoystickType(), JoystickTypes::Fixed);
    EXPECT_EQ(demo->modeText->GetText(), "FIXED");
    // Screen y grows upwards, so this is 1620, 300 pixels below the top edge. The press and the
    // release need separate frames to make a tap.
    Finger(TouchPhase::Began, 540, 1920 - 300, 1);
    Finger(TouchPhase::Ended, 540, 1920 - 300, 2);
    EXPECT_EQ(stick->JoystickType(), JoystickTypes::Follow);
    EXPECT_EQ(demo->modeText->GetText(), "FLOATING");
    demo->NextMode();
    EXPECT_EQ(demo->modeText->GetText(), "DYNAMIC");
    // A dynamic stick starts under the finger, anywhere.
    const Vec3 start = Runner();
    // Far from the resting place at (540, 420), where a fixed stick would not be touched. The pull
    // is then 100 pixels left of this point, so x must fall.
    Finger(TouchPhase::Began, 200, 900, 2);
    Finger(TouchPhase::Moved, 100, 900, 20);
    EXPECT_LT(Runner().x, start.x - 0.3f);
    Finger(TouchPhase::Ended, 100, 900, 2);
    demo->NextMode();
    EXPECT_EQ(stick->JoystickType(), JoystickTypes::Fixed);
}

TEST_F(JoystickDemoTest, TheBallRollsAUnitASecondAlongTheSticksDirection) {
    auto* ball = GetEngine().FindObjectOfType<BrelkTools::VirtualJoysticks::BallControler>();
    ASSERT_NE(ball, nullptr);
    // The distances below assume this factor: at 1, 60 frames move the ball about one unit and 30
    // frames about half.
    EXPECT_FLOAT_EQ(ball->movementFactor, 1);
    const Vec3 start = ball->GetTransform().Position();
    Finger(TouchPhase::Began, 540, 420, 1);
    Finger(TouchPhase::Moved, 560, 420, 60); // barely pulled: the direction alone counts
    const Vec3 moved = ball->GetTransform().Position();
    EXPECT_NEAR(moved.x - start.x, 1, 0.05f);
    EXPECT_NEAR(moved.z, start.z, 1e-4f);
    // Swings the held stick from 20 pixels right to 200 straight up. The pull is ten times longer,
    // yet 30 frames still give 0.5 units, measured from the end of the first leg.
    Finger(TouchPhase::Moved, 540, 620, 30);
    EXPECT_NEAR(ball->GetTransform().Position().z - moved.z, 0.5f, 0.05f) << "up on the screen is forward";
    Finger(TouchPhase::Ended, 540, 620, 1);
    const Vec3 rest = ball->GetTransform().Position();
    Step(30);
    EXPECT_EQ(ball->GetTransform().Position(), rest);
}

} // namespace
