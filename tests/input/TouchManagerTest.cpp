/*
 * Feeds raw finger events into the engine's input system and checks the events, in order, that a
 * TouchManager raises from them. Tests queue input with Feed or a JSON script, then Step runs the
 * frames in which the manager turns it into down, held, up, tap, move, pinch and turn events. The
 * manager is reached through the static accessor of TouchInputHandler, which supplies its settings
 * and switches input on. Listeners added by the fixture write into shared event lists that the
 * assertions compare. Raw finger numbers differ from the ids in those lists: the manager's ids
 * start at 0 and are reused once a finger has ended.
 */
#include <gtest/gtest.h>

#include "input/BaseTouchInput.h"
#include "input/PinchDetector.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Serialization.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::TouchInput;

namespace TouchTests {

/// Records what a BaseTouchInput is told.
class TouchRecorder final : public BaseTouchInput {
    GRAVIK_OBJECT(TouchRecorder, BaseTouchInput)

public:
    // Only the down call records the finger id; the other entries are bare names.
    void OnDown(const FingerTouch& f) override { calls.push_back("Down" + std::to_string(f.id)); }
    void OnHeld(const FingerTouch&) override { calls.push_back("Held"); }
    void OnUp(const FingerTouch&) override { calls.push_back("Up"); }
    void OnTap(const FingerTouch&) override { calls.push_back("Tap"); }
    std::vector<std::string> calls;
    template <class V> void Reflect(V& v) { BaseTouchInput::Reflect(v); }
};
GRAVIK_REGISTER(TouchRecorder, "TouchTests.TouchRecorder")

} // namespace TouchTests

namespace {

using TouchTests::TouchRecorder;

class TouchManagerTest : public Testing::EngineTest {
protected:
    /// A handler, active, with settings changed by `tune` before the manager is made.
    TouchManager& Manager(const std::function<void(TouchManagerSettings&)>& tune = {}) {
        auto owned = std::make_unique<TouchManagerSettings>();
        // Settings are tuned before the handler receives them, so the manager starts with the
        // final values and no frame runs on the defaults.
        if (tune) tune(*owned);
        auto& settings =
            static_cast<TouchManagerSettings&>(GetEngine().Assets().Add("test/Touch.json", std::move(owned)));
        auto& handler = Make("Input").AddComponent<TouchInputHandler>();
        handler.SetSettings(&settings);
        handler.SetActive(true);
        TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
        Record(m);
        return m;
    }
    void Record(TouchManager& m) {
        auto finger = [this](const char* what) {
            // The inner lambda copies the pointer in what, which stays valid because every caller
            // passes a string literal.
            return [this, what](const FingerTouch& f) {
                events.push_back(std::string(what) + std::to_string(f.id));
            };
        };
        m.OnTouchDown.Add(finger("Down"));
        m.OnTouchHeld.Add([this](const FingerTouch&) {
            // Held is raised frame after frame, so consecutive ones are folded into a single
            // entry. Expected lists then do not depend on how many frames a finger stayed down.
            if (events.empty() || events.back() != "Held") events.push_back("Held");
        });
        m.OnTouchUpNoDrag.Add(finger("UpNoDrag"));
        m.OnTouchUpAfterDrag.Add(finger("UpAfterDrag"));
        m.OnTap.Add(finger("Tap"));
        m.OnTouchUp.Add(finger("Up"));
        m.OnMove.Add([this](TouchManager::TouchMoveType t) {
            events.push_back("Move" + std::string(EnumToString(t)));
        });
        m.OnPinchHeld.Add([this](float d) { pinches.push_back(d); });
        m.OnTurnHeld.Add([this](float a) { turns.push_back(a); });
    }
    void Play(const std::string& json) {
        InputScript script;
        std::string error;
        // A failed ASSERT leaves only Play, not the calling test, which would go on without any
        // script running.
        ASSERT_TRUE(InputScript::Parse(json, script, error)) << error;
        GetEngine().Get<InputSystem>().PlayScript(std::move(script));
    }
    // The event takes effect when a later Step runs a frame; feeding several before one Step puts
    // them in the same frame.
    void Feed(std::int64_t raw, TouchPhase phase, float x, float y) {
        GetEngine().Get<InputSystem>().FeedFinger(raw, phase, x, y);
    }
    std::vector<std::string> events;
    std::vector<float> pinches, turns;
};

struct HoldCase {
    int heldFrames;
    std::vector<std::string> expected;
    // GoogleTest finds this friend by argument lookup and uses it to describe the parameter in its
    // output.
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.heldFrames << " frames"; }
};

// The base fixture is already a test class, so the parameter support is added through
// WithParamInterface instead of TestWithParam.
class TapByHoldTime : public TouchManagerTest, public ::testing::WithParamInterface<HoldCase> {};

// Three held frames are about 0.05 s, under the limit, so Tap comes between UpNoDrag and Up.
// Twelve frames are 0.2 s, and the same lift raises no Tap. The general Up event comes last in
// both cases.
TEST_P(TapByHoldTime, UpEventsInOrder) {
    Manager();
    Feed(1, TouchPhase::Began, 500, 500);
    Step();
    Step(GetParam().heldFrames);
    Feed(1, TouchPhase::Ended, 501, 500);
    Step();
    EXPECT_EQ(events, GetParam().expected);
}

// Frames are 1/60 s; the tap limit is 0.1 s of hold, whatever the distance.
INSTANTIATE_TEST_SUITE_P(Holds, TapByHoldTime,
                         ::testing::Values(HoldCase{3, {"Down0", "Held", "UpNoDrag0", "Tap0", "Up0"}},
                                           HoldCase{12, {"Down0", "Held", "UpNoDrag0", "Up0"}}));

struct DragCase {
    float endDx;
    const char* upEvent;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.endDx << " px"; }
};

class DragRestriction : public TouchManagerTest, public ::testing::WithParamInterface<DragCase> {};

// The finger stays down for about 20 frames, a third of a second, so no Tap can appear between the
// two up events. Starting at x 300, an end at 420 is 120 pixels away and counts as a drag, while
// an end at 400 is 100 pixels away and does not.
TEST_P(DragRestriction, SplitsUpsByDistanceFromTheStart) {
    Manager([](TouchManagerSettings& s) { s.useDragRestriction = true; });
    Play(R"([{"frame": 0, "finger": 0, "phase": "Began", "x": 300, "y": 800},
             {"frame": 2, "finger": 0, "phase": "Moved", "x": 350, "y": 800},
             {"frame": 20, "finger": 0, "phase": "Ended", "x": )" +
         std::to_string(300 + GetParam().endDx) + R"(, "y": 800}])");
    // The last script event is at frame 20, so 22 frames play the script to its end.
    Step(22);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Down0", "Held", std::string(GetParam().upEvent) + "0", "Up0"}));
}

// 0.1 of a 1080-pixel-wide screen is 108 pixels.
INSTANTIATE_TEST_SUITE_P(Distances, DragRestriction,
                         ::testing::Values(DragCase{120, "UpAfterDrag"}, DragCase{100, "UpNoDrag"}));

struct MoveCase {
    Vec2 step;
    // A null pointer means that no direction is expected at all.
    const char* expected;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.step.x << ", " << c.step.y; }
};

class MoveTypes : public TouchManagerTest, public ::testing::WithParamInterface<MoveCase> {};

// The same movement is repeated for three frames, but one touch may report a direction only once.
// The thresholds are speeds in pixels per second for each axis: 5 px a frame is 300 px/s and stays
// below both 540 and 960, while 20 px a frame is 1200 px/s and passes either.
TEST_P(MoveTypes, OneDirectionPerTouch) {
    TouchManager& m = Manager();
    m.ActivateMoveTypes();
    EXPECT_EQ(m.MoveTypeTresholds(), Vec2(540, 960));
    Feed(1, TouchPhase::Began, 500, 500);
    Step();
    Vec2 p(500, 500);
    for (int i = 0; i < 3; ++i) {
        p += GetParam().step;
        Feed(1, TouchPhase::Moved, p.x, p.y);
        Step();
    }
    std::vector<std::string> moves;
    // Down and Held entries are filtered out so that only the reported directions are compared.
    for (auto& e : events)
        if (e.rfind("Move", 0) == 0) moves.push_back(e);
    EXPECT_EQ(moves, GetParam().expected ? std::vector<std::string>{GetParam().expected}
                                         : std::vector<std::string>{});
}

// 20 px in 1/60 s is 1200 px/s; the horizontal axis wins when both are fast.
INSTANTIATE_TEST_SUITE_P(Speeds, MoveTypes,
                         ::testing::Values(MoveCase{{20, 0}, "MoveRight"}, MoveCase{{-20, 0}, "MoveLeft"},
                                           MoveCase{{0, 20}, "MoveUp"}, MoveCase{{0, -20}, "MoveDown"},
                                           MoveCase{{30, 30}, "MoveRight"}, MoveCase{{-30, -30}, "MoveLeft"},
                                           MoveCase{{5, 5}, nullptr}));

TEST_F(TouchManagerTest, ZeroFrameTimeDetectsNoDirection) {
    TouchManager& m = Manager();
    m.ActivateMoveTypes();
    TouchManager::TouchMoveType type = TouchManager::TouchMoveType::None;
    Feed(1, TouchPhase::Began, 500, 500);
    Step();
    Feed(1, TouchPhase::Moved, 900, 500);
    // The frame lasts zero seconds, so a speed computed from the 400-pixel move would divide by
    // zero. Detection must report no direction instead of an infinite speed.
    Step(1, 0.0f);
    EXPECT_FALSE(m.DetectMoveTypes({400, 0}, type));
    EXPECT_EQ(m.LastMoveType(), TouchManager::TouchMoveType::None);
}

TEST_F(TouchManagerTest, InverseZoneIgnoresTouchesInsideAndZoneFollowsTheScreen) {
    TouchManager& m = Manager([](TouchManagerSettings& s) {
        s.touchZoneInverse = true;
        s.touchRectArea = {0, 0, 0.5f, 1};
    });
    // The zone is stored as fractions of the screen: half of 1080 is 540 pixels. When the screen
    // becomes 1920 wide, the same fraction must give 960 without the settings being touched.
    EXPECT_EQ(m.InputRect(), (Rect{0, 0, 540, 1920}));
    Feed(1, TouchPhase::Began, 100, 100);
    Step();
    Feed(1, TouchPhase::Ended, 100, 100);
    Step();
    EXPECT_TRUE(events.empty());
    GetEngine().ScreenData().Set(1920, 1080, 440);
    EXPECT_EQ(m.InputRect(), (Rect{0, 0, 960, 1080}));
    // At x 1000 the touch lies outside the 960-pixel rectangle, which is where an inverse zone
    // accepts it. It gets id 0 because the earlier finger has ended.
    Feed(2, TouchPhase::Began, 1000, 100);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Down0"}));
}

// Touches are handled in list order, and the first one outside the zone stops the pass for that
// frame. The zone is the half with y below 960, so finger 1 at 1800 hides finger 2 although that
// one is inside. A finger whose start was missed raises nothing later, not even an up event.
TEST_F(TouchManagerTest, ATouchOutsideTheZoneEndsTheFramesPass) {
    Manager([](TouchManagerSettings& s) {
        s.MaxSimultaneousTouch = 2;
        s.touchRectArea = {0, 0, 1, 0.5f};
    });
    Feed(1, TouchPhase::Began, 100, 1800); // outside: the pass ends here
    Feed(2, TouchPhase::Began, 100, 100);
    Step();
    EXPECT_TRUE(events.empty()) << "the touch after it is not looked at that frame";
    Feed(1, TouchPhase::Moved, 100, 200); // now inside, but its start was never seen
    Step();
    Feed(1, TouchPhase::Ended, 100, 200);
    Feed(2, TouchPhase::Ended, 100, 100);
    Step();
    EXPECT_TRUE(events.empty()) << "neither touch-down was seen: both are ignored until they end";
    Feed(3, TouchPhase::Began, 100, 100);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Down0"}));
}

TEST_F(TouchManagerTest, AFingerFollowedStillEndsBehindATouchOutsideTheZone) {
    Manager([](TouchManagerSettings& s) {
        s.MaxSimultaneousTouch = 2;
        s.touchRectArea = {0, 0, 1, 0.5f};
    });
    Feed(1, TouchPhase::Began, 100, 1800); // outside, never followed
    Step();
    Feed(1, TouchPhase::Moved, 100, 200); // inside for a moment
    Feed(2, TouchPhase::Began, 300, 100); // so this one, after it in the list, is followed
    Step();
    // Raw finger 2 is reported as id 1 because raw finger 1 still holds id 0, although it was
    // never followed itself.
    EXPECT_EQ(events, (std::vector<std::string>{"Down1"}));
    Feed(1, TouchPhase::Moved, 100, 1800); // outside again: the passes end before finger 2
    Feed(2, TouchPhase::Moved, 350, 100);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Down1"})) << "no held behind it";
    Feed(2, TouchPhase::Ended, 350, 100);
    Step();
    ASSERT_FALSE(events.empty());
    // Finger 1 is still outside and cuts the pass short, yet the end of a followed finger has to
    // get through, or it would count as pressed forever. Only the last event matters here, so the
    // up events before it are not compared.
    EXPECT_EQ(events.back(), "Up1") << "its end is delivered: it does not stay down";
}

TEST_F(TouchManagerTest, MoveTypesAreSwitchedOnTheSharedSettingsAsset) {
    TouchManager& m = Manager([](TouchManagerSettings& s) { s.moveTypeSensitivity = 0.25f; });
    TouchManagerSettings* asset = TouchInputHandler::INSTANCE()->Settings();
    ASSERT_NE(asset, nullptr);
    // The manager keeps no copy of its settings. Switching move types on or off therefore changes
    // the asset that everyone holding it sees.
    EXPECT_EQ(&m.Settings(), asset) << "the manager works on the asset itself";
    EXPECT_FALSE(asset->useMoveType);
    m.ActivateMoveTypes();
    EXPECT_TRUE(asset->useMoveType);
    // Each threshold is the screen size times one minus the sensitivity: 1 - 0.25 = 0.75, which
    // gives 810 by 1440.
    EXPECT_EQ(m.MoveTypeTresholds(), Vec2(0.75f * 1080, 0.75f * 1920));
    m.DeactivateMoveTypes();
    EXPECT_FALSE(asset->useMoveType);
    asset->useDragRestriction = true;
    EXPECT_TRUE(m.Settings().useDragRestriction) << "and sees every change made to it";
}

TEST_F(TouchManagerTest, TwoFingersADownBDownAUpBMoves) {
    for (int slots : {1, 2}) {
        // A restart gives each round a new manager with fresh finger ids. The event list belongs
        // to the fixture and survives the restart, so it is cleared separately.
        RestartEngine();
        events.clear();
        Manager([slots](TouchManagerSettings& s) { s.MaxSimultaneousTouch = slots; });
        Feed(10, TouchPhase::Began, 100, 100); // A: finger 0
        Step();
        Feed(20, TouchPhase::Began, 600, 600); // B: finger 1
        Step();
        Feed(10, TouchPhase::Ended, 100, 100);
        Step();
        Feed(20, TouchPhase::Moved, 650, 600);
        Step();
        Feed(20, TouchPhase::Ended, 650, 600);
        Step();
        Feed(30, TouchPhase::Began, 300, 300); // C takes the freed finger 0
        Step();
        // With one slot, B is ignored for its whole life, even after A lifts, and C then takes id
        // 0 again. With two slots, B is followed alongside A: the second Held is B alone after A
        // has gone, and its 50-pixel move still ends in UpNoDrag because the drag restriction is
        // off.
        if (slots == 1)
            EXPECT_EQ(events,
                      (std::vector<std::string>{"Down0", "Held", "UpNoDrag0", "Tap0", "Up0", "Down0"}))
                << "finger 1 has no slot: ignored, no fault";
        else
            EXPECT_EQ(events, (std::vector<std::string>{"Down0", "Held", "Down1", "UpNoDrag0", "Tap0", "Up0",
                                                        "Held", "UpNoDrag1", "Tap1", "Up1", "Down0"}));
    }
}

TEST_F(TouchManagerTest, ACanceledTouchEndsLikeALiftedOne) {
    TouchManager& m = Manager();
    Feed(1, TouchPhase::Began, 100, 100);
    Step();
    // Cancelling produces the same sequence as a lift, including Tap, because the touch lasted
    // well under 0.1 s. The finger is forgotten afterwards, so the state returns to NONE and
    // looking up id 0 gives null.
    GetEngine().Get<InputSystem>().CancelAll();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Down0", "UpNoDrag0", "Tap0", "Up0"}));
    EXPECT_EQ(m.CurrentTouchState(), TouchManager::TouchState::NONE);
    EXPECT_EQ(m.Finger(0), nullptr);
}

TEST_F(TouchManagerTest, OverrideProcessesOnlyTheFirstTouchByDefault) {
    Manager();
    Feed(1, TouchPhase::Began, 100, 100);
    Feed(2, TouchPhase::Began, 600, 600);
    Step();
    // The default of one slot leaves the second finger unreported, although both landed in the
    // same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"Down0"}));
}

TEST_F(TouchManagerTest, PinchAndTurnFromScriptedFingers) {
    TouchManager& m = Manager([](TouchManagerSettings& s) {
        s.overrideDoubleTouchMode = false;
        s.useTwoFingerTouch = true;
    });
    // The fingers start 200 pixels apart and spread to 300, a pinch of +100. The swing then leaves
    // them 150 pixels apart on each axis, about 212, so the second pinch is about -88. The first
    // move stays on one horizontal line and raises no turn, which is why there is only one turn
    // value.
    Play(R"([{"frame": 0, "finger": 0, "phase": "Began", "x": 400, "y": 900},
             {"frame": 0, "finger": 1, "phase": "Began", "x": 600, "y": 900},
             {"frame": 2, "finger": 0, "phase": "Moved", "x": 350, "y": 900},
             {"frame": 2, "finger": 1, "phase": "Moved", "x": 650, "y": 900},
             {"frame": 4, "finger": 1, "phase": "Moved", "x": 500, "y": 1050},
             {"frame": 6, "finger": 1, "phase": "Ended", "x": 500, "y": 1050},
             {"frame": 6, "finger": 0, "phase": "Ended", "x": 350, "y": 900}])");
    Step(8);
    EXPECT_TRUE(events.empty()) << "two-finger mode raises no per-finger events";
    ASSERT_EQ(pinches.size(), 2u) << ::testing::PrintToString(pinches) << ::testing::PrintToString(turns);
    EXPECT_NEAR(pinches[0], 100, 1e-3f) << "spread by 100 pixels";
    // Finger 1 swings from (650, 900) to (500, 1050) around finger 0 at (350, 900): 0° to 45°.
    ASSERT_EQ(turns.size(), 1u);
    // The turn is reported as degrees times 1.5707964, so 45 degrees give about 70.69.
    EXPECT_NEAR(turns[0], 45 * 1.5707964f, 1e-3f);
    EXPECT_LT(pinches[1], 0) << "the swing also brings the fingers closer";
    EXPECT_EQ(m.CurrentTouchState(), TouchManager::TouchState::NONE);
}

TEST_F(TouchManagerTest, OverInterfaceFlagComesFromTheCanvas) {
    Canvas& canvas = UiTests::MakeCanvas();
    UiTests::MakeBox("Button", canvas, {0, 0}, {200, 200});
    TouchManager& m = Manager();
    bool over = false;
    m.OnTouchDown.Add([&](const FingerTouch& f) { over = f.isOverUI; });
    // The 200 by 200 box sits in the middle of the canvas, and (540, 960) is the centre of the
    // 1080x1920 screen.
    Feed(1, TouchPhase::Began, 540, 960);
    Step();
    EXPECT_TRUE(over);
    EXPECT_TRUE(m.IsPointerOverUIObject());
    Feed(1, TouchPhase::Ended, 540, 960);
    Step();
    Feed(2, TouchPhase::Began, 10, 10);
    Step();
    // The flag was true after the first touch, so false also proves that the second touch-down was
    // delivered.
    EXPECT_FALSE(over);
}

// Asking for the manager too early logs an error but still returns a working one with default
// settings, and later calls return the same object. Listeners added to it stay connected when a
// handler arrives and replaces its settings, so early subscribers need not register again.
TEST_F(TouchManagerTest, ManagerBeforeAnyHandlerLogsAndWorks) {
    LogCapture log;
    TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
    EXPECT_EQ(log.Count(LogLevel::Error, "no touch input handler"), 1);
    EXPECT_EQ(&m, &TouchInputHandler::TOUCH_MANAGER());
    EXPECT_EQ(m.Settings().MaxSimultaneousTouch, 1);
    Record(m);
    // The first handler brings its settings to the manager made without it.
    auto owned = std::make_unique<TouchManagerSettings>();
    owned->MaxSimultaneousTouch = 2;
    auto& settings =
        static_cast<TouchManagerSettings&>(GetEngine().Assets().Add("test/Touch.json", std::move(owned)));
    // The object starts inactive so that the settings are in place before the handler wakes up and
    // passes them on.
    GameObject& go = GameObject::CreateInactive("Input");
    go.AddComponent<TouchInputHandler>().SetSettings(&settings);
    go.SetActive(true);
    go.GetComponent<TouchInputHandler>()->SetActive(true);
    EXPECT_EQ(m.Settings().MaxSimultaneousTouch, 2);
    Feed(1, TouchPhase::Began, 10, 10);
    Feed(2, TouchPhase::Began, 20, 10);
    Step();
    // Both fingers are reported only because the slot count rose from 1 to 2.
    EXPECT_EQ(events, (std::vector<std::string>{"Down0", "Down1"}));
}

TEST_F(TouchManagerTest, HandlerActivationAndReplacement) {
    auto& first = Make("First").AddComponent<TouchInputHandler>();
    EXPECT_FALSE(first.IsInputActive());
    Record(TouchInputHandler::TOUCH_MANAGER());
    Feed(1, TouchPhase::Began, 10, 10);
    Step();
    EXPECT_TRUE(events.empty()) << "inactive until switched on";
    // Half a second is 30 frames: after 20 the handler is still off, and after 35 it is on.
    first.SetActiveWithDelay(true, 0.5f);
    Step(20);
    EXPECT_FALSE(first.IsInputActive());
    Step(15);
    EXPECT_TRUE(first.IsInputActive());
    first.SetActiveWithDelay(false, 0.1f);
    // The pending switch-off was due after 0.1 s, about six frames. Twenty frames pass without it,
    // so the direct call has cancelled it.
    first.SetActive(true);
    Step(20);
    EXPECT_TRUE(first.IsInputActive()) << "SetActive cancels the pending change";

    GameObject& secondObject = GameObject::CreateInactive("Second");
    auto& second = secondObject.AddComponent<TouchInputHandler>();
    // The flag is set while the object is still inactive, because the handler acts on it when it
    // starts.
    second.autoEnabledOnStart = true;
    secondObject.SetActive(true);
    EXPECT_EQ(TouchInputHandler::INSTANCE(), &second);
    EXPECT_TRUE(second.IsInputActive());
    // The new handler is the instance at once, but the removal of the old object is checked only
    // after a frame has run.
    Step();
    EXPECT_EQ(GetEngine().Find("First"), nullptr) << "the older handler's object is destroyed";

    TouchInputHandler::USE_CURSOR_MODE = true;
    second.SetCursorMode(TouchInputHandler::CursorMode::NAV3D);
    EXPECT_TRUE(GetEngine().Get<InputSystem>().CursorLocked());
    second.SetCursorMode(TouchInputHandler::CursorMode::MENU);
    EXPECT_FALSE(GetEngine().Get<InputSystem>().CursorLocked());
    // This switch is static and outlives the engine, so leaving it on would carry over into the
    // tests that run later.
    TouchInputHandler::USE_CURSOR_MODE = false;
}

TEST_F(TouchManagerTest, BaseTouchInputListensWhileEnabled) {
    Manager();
    auto& recorder = Make("Recorder").AddComponent<TouchRecorder>();
    Feed(1, TouchPhase::Began, 10, 10);
    Step();
    Feed(1, TouchPhase::Ended, 10, 10);
    Step();
    // The finger lifts in the frame after it landed, so no Held comes between. The listener hears
    // Tap before Up, in the manager's own order.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Down0", "Tap", "Up"}));
    recorder.SetEnabled(false);
    Feed(2, TouchPhase::Began, 10, 10);
    Step(2);
    // A disabled listener must not hear the second touch, so the count stays at three.
    EXPECT_EQ(recorder.calls.size(), 3u);
}

struct AngleCase {
    Vec2 v;
    float degrees;
};
class PinchAngles : public ::testing::TestWithParam<AngleCase> {};
// Results run from 0 up to 360 and are never negative, so straight down is 270, not -90. The zero
// vector has no direction and gives 0.
TEST_P(PinchAngles, CounterClockwiseFromPlusX) {
    EXPECT_NEAR(PinchDetector::Angle(GetParam().v.x, GetParam().v.y), GetParam().degrees, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Quadrants, PinchAngles,
                         ::testing::Values(AngleCase{{1, 0}, 0}, AngleCase{{1, 1}, 45},
                                           AngleCase{{-1, 0}, 180}, AngleCase{{0, -1}, 270},
                                           AngleCase{{1, -1}, 315}, AngleCase{{0, 0}, 0}));

// A finger lifted and a new one landing in the same frame (the new one gets the next finger id
// while the old one still reports its end): with the game's one slot, no tap is lost.
TEST_F(TouchManagerTest, QuickReTouchInOneFrameIsNeverLost) {
    Manager();
    Feed(1, TouchPhase::Began, 100, 100);
    Step();
    Feed(1, TouchPhase::Moved, 105, 100);
    Step();
    Feed(1, TouchPhase::Ended, 105, 100);
    Feed(2, TouchPhase::Began, 300, 300);
    Step();
    // The one slot is freed by finger 0 and given to finger 1 within the same pass, with the old
    // finger's up events first. A finger that lands while the slot is still held is ignored
    // instead.
    EXPECT_EQ(events, (std::vector<std::string>{"Down0", "Held", "UpNoDrag0", "Tap0", "Up0", "Down1"}));
    Feed(2, TouchPhase::Ended, 300, 300);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Down0", "Held", "UpNoDrag0", "Tap0", "Up0", "Down1",
                                                "UpNoDrag1", "Tap1", "Up1"}));
}

// Fast tapping: every tap lands in the frame the previous one lifts; each is seen, in order.
TEST_F(TouchManagerTest, FastTapsAreAllSeen) {
    Manager();
    int taps = 0, downs = 0;
    TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
    m.OnTap.Add([&](const FingerTouch&) { ++taps; });
    m.OnTouchDown.Add([&](const FingerTouch&) { ++downs; });
    Feed(100, TouchPhase::Began, 100, 100);
    Step();
    for (int k = 1; k <= 10; ++k) {
        // Each round lifts the previous finger and lands the next before a single Step. The lifts
        // all come in at x 100 while the starts move up to 190, but a tap depends on hold time
        // alone, so the distance does not matter.
        Feed(100 + k - 1, TouchPhase::Ended, 100, 100);
        Feed(100 + k, TouchPhase::Began, 100 + 10.0f * static_cast<float>(k), 100);
        Step();
    }
    Feed(110, TouchPhase::Ended, 200, 100);
    Step(2);
    // One touch before the loop and ten inside it make eleven; the last is lifted after the loop.
    EXPECT_EQ(downs, 11);
    EXPECT_EQ(taps, 11);
}
} // namespace
