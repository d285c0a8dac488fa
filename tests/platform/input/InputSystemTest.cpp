/*
 * Feeds the input system made-up fingers, mouse moves, back-key presses and scripts, then checks
 * what one frame reports. Fed events wait until the next Step, so each test feeds first, steps,
 * and only then reads. Most touch checks go through a text form of the touch list, which pins ids,
 * phases and order at once. The script tests cover playing by frame and by time, recording,
 * writing back to text, and the exact error text for malformed input.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include "platform/engine/Files.h"
#include "platform/input/InputScript.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class InputSystemTest : public Testing::EngineTest {
protected:
    InputSystem& In() { return GetEngine().Get<InputSystem>(); }
    /// "fingerId:Phase" of every touch this frame, in list order.
    std::string Frame() {
        std::string s;
        for (const Touch& t : In().Touches()) {
            // The space goes in only between entries, so a frame without touches gives an empty
            // string and one touch has no trailing blank.
            if (!s.empty()) s += ' ';
            s += std::to_string(t.fingerId) + ":" + std::string(EnumToString(t.phase));
        }
        return s;
    }
};

// Touch ids are small slot numbers, not the ids that were fed: 1001 becomes 0 and 2002 becomes 1.
// A finger that gets no event in a frame is still listed, as Stationary.
TEST_F(InputSystemTest, TwoFingersDownFirstUpSecondMoves) {
    In().FeedFinger(1001, TouchPhase::Began, 100, 100); // A
    Step();
    EXPECT_EQ(Frame(), "0:Began");
    In().FeedFinger(2002, TouchPhase::Began, 500, 500); // B
    Step();
    EXPECT_EQ(Frame(), "0:Stationary 1:Began");
    // The end comes with a new place, so the last report still carries movement: from 100 to 110
    // gives a delta of (10, 0).
    In().FeedFinger(1001, TouchPhase::Ended, 110, 100);
    Step();
    EXPECT_EQ(Frame(), "0:Ended 1:Stationary");
    EXPECT_EQ(In().FindTouch(0)->deltaPosition, Vec2(10, 0));
    In().FeedFinger(2002, TouchPhase::Moved, 520, 480);
    Step();
    EXPECT_EQ(Frame(), "1:Moved") << "B keeps its id after A's slot is freed";
    // GetTouch takes a place in the list while FindTouch takes a finger id. With A gone, B is
    // first in the list although its id is still 1. Its delta is 520 - 500 and 480 - 500, and its
    // start stays where it went down.
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(20, -20));
    EXPECT_EQ(In().GetTouch(0).startPosition, Vec2(500, 500));
    In().FeedFinger(3003, TouchPhase::Began, 10, 10); // C takes the freed lowest slot
    Step();
    EXPECT_EQ(Frame(), "1:Stationary 0:Began") << "order is the order fingers went down";
}

// Finger 8 goes down in the very frame that reports the end of finger 7. Slot 0 is still taken by
// that Ended entry, so 8 gets slot 1; finger 9, one frame later, finds slot 0 free.
TEST_F(InputSystemTest, SlotIsReusedOnlyAfterTheEndWasReported) {
    In().FeedFinger(7, TouchPhase::Began, 0, 0);
    Step();
    In().FeedFinger(7, TouchPhase::Ended, 0, 0);
    In().FeedFinger(8, TouchPhase::Began, 5, 5);
    Step();
    EXPECT_EQ(Frame(), "0:Ended 1:Began");
    In().FeedFinger(9, TouchPhase::Began, 5, 5);
    Step();
    EXPECT_EQ(Frame(), "1:Stationary 0:Began");
}

// A tap shorter than a frame must not vanish. The first frame shows only Began at (200, 300); the
// later events wait for the second frame, where the move to 210 and the end at 220 merge into one
// Ended with a delta of 220 - 200 = 20.
TEST_F(InputSystemTest, BeganAndEndedInOneFrameAreReportedOnTwoFrames) {
    In().FeedFinger(5, TouchPhase::Began, 200, 300);
    In().FeedFinger(5, TouchPhase::Moved, 210, 300);
    In().FeedFinger(5, TouchPhase::Ended, 220, 300);
    Step();
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_EQ(In().GetTouch(0).position, Vec2(200, 300));
    Step();
    EXPECT_EQ(Frame(), "0:Ended");
    EXPECT_EQ(In().GetTouch(0).position, Vec2(220, 300));
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(20, 0));
    Step();
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputSystemTest, CanceledEndsTheTouchAndUnknownFingersAreIgnored) {
    // Neither finger went down before, so its move or end has no touch to act on and must not
    // create one.
    In().FeedFinger(42, TouchPhase::Moved, 1, 1);
    In().FeedFinger(43, TouchPhase::Ended, 1, 1);
    Step();
    EXPECT_EQ(Frame(), "");
    In().FeedFinger(44, TouchPhase::Began, 1, 1);
    Step();
    // The cancel behaves like a fed event: the touch is reported as Canceled for one frame after
    // the next Step and is gone the frame after.
    In().CancelAll();
    Step();
    EXPECT_EQ(Frame(), "0:Canceled");
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
    EXPECT_EQ(In().GetTouch(3).phase, TouchPhase::Began) << "out of range reads a default touch";
}

TEST_F(InputSystemTest, LeftMouseButtonIsFingerZeroAndMouseIsReadable) {
    In().FeedMouseMove(50, 60);
    Step();
    EXPECT_EQ(In().MousePosition(), Vec2(50, 60));
    // The first delta is the whole position, because the mouse starts out at (0, 0).
    EXPECT_EQ(In().MouseDelta(), Vec2(50, 60));
    EXPECT_EQ(In().TouchCount(), 0) << "hovering is no touch";
    In().FeedMouseButton(0, true, 50, 60);
    Step();
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().GetMouseButton(0));
    // With the left button held, a mouse move is also a touch move. The button-down flag lasts one
    // frame, and the delta counts from the last place: 70 - 50 = 20.
    In().FeedMouseMove(70, 60);
    Step();
    EXPECT_EQ(Frame(), "0:Moved");
    EXPECT_FALSE(In().GetMouseButtonDown(0));
    EXPECT_EQ(In().MouseDelta(), Vec2(20, 0));
    // Both button changes fall into one frame. Only the release of button 0 shows up in the touch
    // list; the press of button 1 can be read as a button alone.
    In().FeedMouseButton(1, true, 70, 60);
    In().FeedMouseButton(0, false, 70, 60);
    Step();
    EXPECT_EQ(Frame(), "0:Ended");
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    EXPECT_TRUE(In().GetMouseButton(1)) << "other buttons are buttons, not fingers";
    EXPECT_FALSE(In().GetMouseButton(7));
}

TEST_F(InputSystemTest, QuickTapsInOnePlaceCountUp) {
    // One tap takes two frames. The count is read while the touch is down, and index 0 is the new
    // finger because the Step that reports its Began also drops the Ended touch of the tap before.
    auto tap = [&](std::int64_t id, float x) {
        In().FeedFinger(id, TouchPhase::Began, x, 100);
        Step();
        int count = In().GetTouch(0).tapCount;
        In().FeedFinger(id, TouchPhase::Ended, x, 100);
        Step();
        return count;
    };
    // The finger id differs on every tap, so the count depends on place and time alone. Moving by
    // a pixel or two, from 100 to 102 to 101, still counts as one place.
    EXPECT_EQ(tap(1, 100), 1);
    EXPECT_EQ(tap(2, 102), 2);
    EXPECT_EQ(tap(3, 101), 3);
    EXPECT_EQ(tap(4, 900), 1) << "far away starts a new count";
    // Sixty frames at 1/60 s make a one-second pause. The next tap lands on 900 again, so only the
    // time can reset the count.
    Step(60);
    EXPECT_EQ(tap(5, 900), 1) << "too late starts a new count";
}

TEST_F(InputSystemTest, ScriptPlaysAtItsTimesAndFrames) {
    InputScript script;
    std::string error;
    // One script may mix entries placed by frame with entries placed by time. The two at 0.1 s are
    // due together and must appear in the same frame.
    ASSERT_TRUE(InputScript::Parse(R"([
        {"frame": 1, "finger": 0, "phase": "Began", "x": 540, "y": 600},
        {"time": 0.1, "finger": 0, "phase": "Moved", "x": 560, "y": 600},
        {"time": 0.1, "finger": 1, "phase": "Began", "x": 10, "y": 10},
        {"frame": 8, "finger": 0, "phase": "Ended", "x": 560, "y": 600},
        {"frame": 8, "finger": 1, "phase": "Canceled", "x": 10, "y": 10}])",
                                   script, error))
        << error;
    In().PlayScript(std::move(script));
    std::vector<std::string> frames;
    // Entry i of the list is what script frame i reported, counting from 0. The first Step is
    // therefore empty and the event for frame 1 shows in the second.
    for (int i = 0; i < 10; ++i) {
        Step();
        frames.push_back(Frame());
    }
    // Frame 5 is the first whose game time (6/60 s) reaches 0.1 s.
    std::vector<std::string> expected{"",
                                      "0:Began",
                                      "0:Stationary",
                                      "0:Stationary",
                                      "0:Stationary",
                                      "0:Moved 1:Began",
                                      "0:Stationary 1:Stationary",
                                      "0:Stationary 1:Stationary",
                                      "0:Ended 1:Canceled",
                                      ""};
    EXPECT_EQ(frames, expected);
    // Playing stops by itself once the last event, here at frame 8, has been delivered.
    EXPECT_FALSE(In().ScriptPlaying());
}

// A script text and the complete message it must produce. The message is compared as a whole, so
// any change of wording in the parser has to be made here too.
struct BadScript {
    const char* text;
    const char* error;
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheEntry) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(GetParam().text, script, error));
    EXPECT_EQ(error, GetParam().error);
    // A refused script must leave nothing half-read behind, even when the entries before the bad
    // one were fine.
    EXPECT_TRUE(script.Empty());
}

// Messages count entries from 1 but the path in brackets counts from 0, so the second entry is
// "entry 2 (/1...)". Some values probe number limits: 4294967296 is 2^32, which would become 0 if
// cut to 32 bits; 1e39 is too large for a float; 1e400 is too large even for a double and already
// fails as JSON. The phase with a newline and a zero character must come back escaped, which keeps
// the message on one line.
INSTANTIATE_TEST_SUITE_P(
    Malformed, InputScriptErrors,
    ::testing::Values(
        BadScript{"[{", "not valid JSON"},
        BadScript{R"({"time": 0})", "expected a JSON array of finger events"},
        BadScript{"[3]", "entry 1 (/0): expected an object with \"time\" or \"frame\", \"finger\", "
                         "\"phase\", \"x\", \"y\""},
        BadScript{R"([{"finger": 0, "phase": "Began", "x": 1, "y": 2}])",
                  "entry 1 (/0): expected exactly one of \"time\" and \"frame\""},
        BadScript{R"([{"time": -1, "finger": 0, "phase": "Began", "x": 1, "y": 2}])",
                  "entry 1 (/0/time): expected a non-negative number of seconds"},
        BadScript{R"([{"frame": 1.5, "finger": 0, "phase": "Began", "x": 1, "y": 2}])",
                  "entry 1 (/0/frame): expected a non-negative integer"},
        BadScript{R"([{"time": 0, "finger": "a", "phase": "Began", "x": 1, "y": 2}])",
                  "entry 1 (/0/finger): expected an integer from 0 to 1000"},
        BadScript{
            R"([{"time": 0, "finger": 0, "phase": "Stationary", "x": 1, "y": 2}])",
            "entry 1 (/0/phase): unknown phase \"Stationary\" (expected Began, Moved, Ended or Canceled)"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "x": 1}])",
                  "entry 1 (/0/y): expected a number of pixels"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Moved", "x": 1, "y": 2}])",
                  "entry 1 (/0/phase): finger 0 is not down"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "x": 1, "y": 2},
                      {"time": 0, "finger": 0, "phase": "Began", "x": 1, "y": 2}])",
                  "entry 2 (/1/phase): finger 0 is already down"},
        BadScript{R"([{"time": 1, "finger": 0, "phase": "Began", "x": 1, "y": 2},
                      {"time": 0.5, "finger": 0, "phase": "Ended", "x": 1, "y": 2}])",
                  "entry 2 (/1/time): 0.5 is earlier than a previous event (1)"},
        BadScript{"[{\"time\": 0, \"finger\": 0, \"phase\": \"Be\\ngan\\u0000\", \"x\": 1, \"y\": 2}]",
                  "entry 1 (/0/phase): unknown phase \"Be\\ngan\\u0000\" (expected Began, Moved, Ended or "
                  "Canceled)"},
        BadScript{R"([{"time": 0, "finger": 4294967296, "phase": "Began", "x": 1, "y": 2}])",
                  "entry 1 (/0/finger): expected an integer from 0 to 1000"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "x": 1e39, "y": 2}])",
                  "entry 1 (/0/x): expected a number of pixels"},
        BadScript{R"([{"time": 1e400, "finger": 0, "phase": "Began", "x": 1, "y": 2}])", "not valid JSON"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "rx": 1.5, "ry": 0.5}])",
                  "entry 1 (/0/rx): expected a fraction of the screen from 0 to 1"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "rx": 0.5}])",
                  "entry 1 (/0/ry): expected a fraction of the screen from 0 to 1"},
        BadScript{R"([{"time": 0, "finger": 0, "phase": "Began", "x": 1, "y": 2, "rx": 0.5}])",
                  "entry 1 (/0/rx): expected either \"x\" and \"y\" or \"rx\" and \"ry\""},
        BadScript{R"([{"time": 0, "key": "Home"}])", "entry 1 (/0/key): expected \"Back\""},
        BadScript{R"([{"time": 0, "key": "Back", "finger": 0}])",
                  "entry 1 (/0/finger): a \"key\" event has no finger, phase or place"}));

TEST(InputScriptDepth, ADeeplyNestedScriptIsRefusedWithOneLineNamingTheFile) {
    Testing::TempDir dir;
    const std::string path = dir.File("deep.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "[" + Testing::NestedArrays(100000) + "]"));
    InputScript script;
    std::string error;
    // Load puts the quoted file path before the parser's message; Parse alone has no path to name.
    EXPECT_FALSE(InputScript::Load(path, script, error));
    EXPECT_EQ(error, "'" + path + "': not valid JSON (nested deeper than 256 levels)");
}

TEST_F(InputSystemTest, BackKeyPressesCountInTheFrameAfterTheyAreFed) {
    In().FeedBackKey();
    EXPECT_FALSE(In().GetBackKeyDown()) << "fed between frames, seen at the next Input stage";
    Step();
    EXPECT_TRUE(In().GetBackKeyDown());
    EXPECT_EQ(In().BackKeyPresses(), 1);
    Step();
    EXPECT_FALSE(In().GetBackKeyDown());
    // Two presses before one Step are counted, not merged into a single one.
    In().FeedBackKey();
    In().FeedBackKey();
    Step();
    EXPECT_EQ(In().BackKeyPresses(), 2);
    EXPECT_EQ(In().TouchCount(), 0) << "the back key is no finger";
}

// A script's fractions of the screen land on the same spot of any screen, the back key among its
// fingers; what is recorded plays back the same and reads back from its text.
TEST_F(InputSystemTest, ScriptedFractionsFollowTheScreenAndTheBackKeyPlays) {
    // The screen size is what the fractions are multiplied with: 0.5 of 540 is 270 and 0.25 of 960
    // is 240.
    GetEngine().ScreenData().Set(540, 960, 220);
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"([
        {"frame": 1, "finger": 0, "phase": "Began", "rx": 0.5, "ry": 0.25},
        {"frame": 2, "key": "Back"},
        {"frame": 3, "finger": 0, "phase": "Ended", "x": 100, "y": 200}])",
                                   script, error))
        << error;
    // Recording and playing start in the same frame, so recorded frame numbers match those of the
    // script; the back key is expected at frame 2 in both. The script is passed on without a move
    // because its text is needed again at the end.
    In().StartRecording();
    In().PlayScript(script);
    // Two steps play frames 0 and 1, so the Began of frame 1 is what the touch list shows now.
    Step(2);
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).position, Vec2(270, 240));
    EXPECT_FALSE(In().GetBackKeyDown());
    Step();
    EXPECT_EQ(In().BackKeyPresses(), 1);
    EXPECT_EQ(In().TouchCount(), 1) << "the back key is no finger";
    Step();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(In().GetTouch(0).position, Vec2(100, 200));
    EXPECT_FALSE(In().ScriptPlaying());

    InputScript again;
    ASSERT_TRUE(InputScript::Parse(In().Recorded().ToJson(), again, error)) << error;
    ASSERT_EQ(again.Events().size(), 3u);
    EXPECT_TRUE(again.Events()[1].backKey);
    EXPECT_EQ(again.Events()[1].frame, 2);
    // The recording holds the pixels that were played, not the fraction they came from.
    EXPECT_EQ(again.Events()[0].position, Vec2(270, 240));
    // Writes the original script to text, reads it and writes it again; both texts must match,
    // fractions included. If reading fails, the parser's error takes the place of the text, so the
    // failed check prints the reason.
    EXPECT_EQ(InputScript::Parse(script.ToJson(), again, error) ? again.ToJson() : error, script.ToJson());
}

} // namespace
