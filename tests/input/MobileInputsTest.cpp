/*
 * Feeds one finger to the input system and checks which tap, swipe and release handlers answer, in
 * what order and with what log lines. A second group tests the swipe record alone, with no engine,
 * for its angle and direction. The handlers and flags are static, so the fixture clears them
 * around each test.
 */
#include "input/MobileInputs.h"

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::MobileInputs::MobileInputs;
using BrelkTools::MobileInputs::SwipeInfo;

namespace {

struct SwipeCase {
    float length;
    int frames; ///< frames between touch-down and touch-up, at 1/60 s
    bool swiped;
    const char* line; ///< a line the log must hold
    friend void PrintTo(const SwipeCase& c, std::ostream* os) {
        *os << c.length << " px in " << c.frames << " frames";
    }
};

// Resets before and after the test. The handlers below capture local variables by reference, and
// left in the static lists they would point at dead objects in the next test.
class MobileSwipes : public Testing::EngineTest, public ::testing::WithParamInterface<SwipeCase> {
protected:
    MobileSwipes() { MobileInputs::Reset(); }
    ~MobileSwipes() override { MobileInputs::Reset(); }
    // The step comes first so that input fed before this call has arrived when Tick looks at it.
    void Frame() {
        Step();
        MobileInputs::Tick();
    }
};

TEST_P(MobileSwipes, LongAndQuickEnoughSwipesCount) {
    LogCapture log;
    MobileInputs::log = true;
    std::vector<std::string> calls;
    // The expected order is tap and then the one-shot tap on touch-down, and the swipe, if it
    // counts, before up on release.
    MobileInputs::onTap.Add([&](Vec2) { calls.push_back("tap"); });
    MobileInputs::onNextTap.push_back([&](Vec2) { calls.push_back("nextTap"); });
    MobileInputs::onSwipe.Add([&](const SwipeInfo& s) {
        calls.push_back(std::string("swipe ") + std::string(EnumToString(s.direction)));
    });
    MobileInputs::onUp.Add([&](Vec2) { calls.push_back("up"); });
    InputSystem& in = GetEngine().Get<InputSystem>();
    in.FeedFinger(1, TouchPhase::Began, 100, 200);
    Frame();
    EXPECT_TRUE(MobileInputs::down);
    // The frame that took the touch-down is already one, so the release arrives exactly the given
    // number of frames after it.
    for (int i = 0; i < GetParam().frames - 1; ++i) Frame();
    EXPECT_TRUE(MobileInputs::hold);
    in.FeedFinger(1, TouchPhase::Ended, 100 + GetParam().length, 200);
    Frame();
    EXPECT_TRUE(MobileInputs::up);
    std::vector<std::string> expected{"tap", "nextTap"};
    if (GetParam().swiped) expected.push_back("swipe RIGHT");
    expected.push_back("up");
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(log.Contains(GetParam().line)) << GetParam().line;
    EXPECT_TRUE(log.Contains("Tap detected! Position (100.0, 200.0)"));
    EXPECT_EQ(log.Count("Swipe detected! Direction "), GetParam().swiped ? 1 : 0);

    // One-shot handlers run once.
    calls.clear();
    in.FeedFinger(2, TouchPhase::Began, 0, 0);
    Frame();
    // The lasting tap handler answers again, while the one-shot handler was used up by the first
    // touch.
    EXPECT_EQ(calls, (std::vector<std::string>{"tap"}));
}

// 600 pixels in 30 frames (0.5 s) count as a swipe. 400 pixels in the same time are too short, and
// 600 in 70 frames (about 1.17 s) are too slow, which has its own log line.
INSTANTIATE_TEST_SUITE_P(Swipes, MobileSwipes,
                         ::testing::Values(SwipeCase{600, 30, true, "Swipe detected! Direction RIGHT"},
                                           SwipeCase{400, 30, false, "Tap detected!"},
                                           SwipeCase{600, 70, false, "Swipe took too long, cancelled."}));

struct DirectionCase {
    Vec2 end;
    float angle;
    SwipeInfo::Direction direction;
};
class SwipeDirections : public ::testing::TestWithParam<DirectionCase> {};

// Angles start at up and grow clockwise, so a swipe to the left is 270 degrees and not -90.
TEST_P(SwipeDirections, ClockwiseFromUp) {
    SwipeInfo s;
    s.Start({0, 0});
    s.End(GetParam().end);
    EXPECT_NEAR(s.angle, GetParam().angle, 1e-3f);
    EXPECT_EQ(s.direction, GetParam().direction);
    EXPECT_FALSE(s.started);
    EXPECT_TRUE(s.ended);
    s.Cancel();
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.start, Vec2(0));
}

// The diagonals settle the borders: 45 degrees already belongs to RIGHT and 315 already to UP, so
// at both the sector that starts there wins.
INSTANTIATE_TEST_SUITE_P(Angles, SwipeDirections,
                         ::testing::Values(DirectionCase{{0, 10}, 0, SwipeInfo::Direction::UP},
                                           DirectionCase{{10, 10}, 45, SwipeInfo::Direction::RIGHT},
                                           DirectionCase{{0, -10}, 180, SwipeInfo::Direction::DOWN},
                                           DirectionCase{{-10, 0}, 270, SwipeInfo::Direction::LEFT},
                                           DirectionCase{{-10, 10}, 315, SwipeInfo::Direction::UP}));

} // namespace
