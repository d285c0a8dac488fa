/*
 * Exercises a fight screen and its tap-timing gauge, first on a screen wired by hand from plain
 * objects, then on the loaded demo scene. The gauge tests fill a list of angular zones, call Play,
 * and move the needle either directly through UpdateNeedle or by stepping frames. Stopping through
 * the screen hands back the current zone's multiplier divided by five, so the zone last entered
 * decides the result. The remaining tests cover the life bars, the switch between heads-up
 * objects, and the pooled tap marks.
 */
#include "ui/MiniGameFight.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"
#include "ui/MenuManager.h"
#include "ui/TapTimingGame.h"

namespace UiTest {

/// Takes the zones a gauge reports through its scene event (bound by name, as scene data does).
class ZoneRecorder final : public Platform::Behaviour {
    GRAVIK_OBJECT(ZoneRecorder, Platform::Behaviour)

public:
    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }
    // One entry per call, in call order, so a single comparison checks both the sequence and the
    // absence of repeats.
    std::vector<int> multiplicators;
    int calls = 0;
};

GRAVIK_REGISTER(ZoneRecorder, "UiTest.ZoneRecorder")

namespace {
// The constant exists for its initialiser: the comma expression runs both registrations during
// static initialisation, so the method names are known before a test binds to them. The trailing
// true merely gives the constant a value.
const bool zoneMethods =
    (Platform::SceneMethods::Register<ZoneRecorder, TapTimingGames::Case>(
         "OnZone",
         [](ZoneRecorder& r, const TapTimingGames::Case& c) { r.multiplicators.push_back(c.multiplicator); }),
     Platform::SceneMethods::Register<ZoneRecorder>("Count", [](ZoneRecorder& r) { ++r.calls; }), true);
} // namespace

} // namespace UiTest

using namespace Platform;
using Menus::MiniGameFight;
using Menus::MiniGameFights::Tap;
using TapTimingGames::Case;
using TapTimingGames::TapTimingGame;

namespace {

// Bounds are in degrees and are passed on unchecked, so a test can hand over a reversed pair on
// purpose. The zone has no circle unless the test sets one.
Case Zone(float start, float end, int multiplicator) {
    Case c;
    c.startRotation = start;
    c.endRotation = end;
    c.multiplicator = multiplicator;
    return c;
}

/// A fight screen with its texts, life bars, both heads-up objects, a gauge with a needle and a
/// tap template, all on plain objects (no manager: the screen's calls need none).
class MiniGameFightTest : public Testing::EngineTest {
protected:
    // The screen must exist before the first Child call, because Child parents to it by default.
    // The closing Step runs one frame, so test bodies start on a screen that has already been
    // through an update.
    MiniGameFightTest() {
        NimbKit::AutoCreatedServices::Ensure<NimbTime>();
        GameObject& go = Make("Fight");
        go.AddComponent<RectTransform>();
        screen = &go.AddComponent<MiniGameFight>();
        screen->playerLifeText = &Child("PlayerLife").AddComponent<Text>();
        screen->playerLifeRectTransform = Child("PlayerBar").GetComponent<RectTransform>();
        screen->opponentLifeText = &Child("OpponentLife").AddComponent<Text>();
        screen->opponentLifeRectTransform = Child("OpponentBar").GetComponent<RectTransform>();
        screen->opponentNameText = &Child("OpponentName").AddComponent<Text>();
        screen->tutoText = &Child("Tuto").AddComponent<Text>();
        screen->fightHud = &Child("FightHud");
        screen->dashHud = &Child("DashHud");
        // The gauge hangs under the dash object, so hiding that object in fight mode takes the
        // gauge out of the active hierarchy as well.
        GameObject& gaugeObject = Child("Gauge", &screen->dashHud->GetTransform());
        gauge = &gaugeObject.AddComponent<TapTimingGame>();
        arrow = Child("Arrow", &gaugeObject.GetTransform()).GetComponent<RectTransform>();
        gauge->arrowRectTransform = arrow;
        screen->tapTimingGame = gauge;
        GameObject& tapObject = Child("Tap");
        tapObject.AddComponent<CanvasGroup>();
        // The template is not handed to the screen here; a test that wants tap marks assigns it to
        // screen->tap itself.
        tapTemplate = &tapObject.AddComponent<Tap>();
        tapTemplate->canvasGroup = tapObject.GetComponent<CanvasGroup>();
        Step();
    }

    // Each child gets a RectTransform, which is why callers can fetch one with GetComponent and
    // use it without a check.
    GameObject& Child(const std::string& name, Transform* parent = nullptr) {
        GameObject& go = Make(name, parent ? parent : &screen->GetTransform());
        go.AddComponent<RectTransform>();
        return go;
    }
    // Folds angles above 180 into negative ones, so readings compare directly with zone bounds:
    // 330 becomes -30, while 15 stays 15.
    float NeedleAngle() const {
        float z = arrow->GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    /// Stops through the screen and returns what it reported.
    std::optional<float> TapResult() {
        // Stays empty unless the callback runs, which lets tests tell "reported 0" from "reported
        // nothing". The lambda captures this local by reference, so the callback has to run before
        // the function returns.
        std::optional<float> result;
        screen->TapOnTapTimingGame([&](float v) { result = v; });
        return result;
    }

    MiniGameFight* screen = nullptr;
    TapTimingGame* gauge = nullptr;
    RectTransform* arrow = nullptr;
    Tap* tapTemplate = nullptr;
};

TEST_F(MiniGameFightTest, PlayNormalisesZonesAndStoppingReportsTheZoneOverFive) {
    // The second zone is given backwards; Play must swap it to 10..20, or no angle would fall
    // inside it.
    gauge->cases = {Zone(-5, 5, 1), Zone(20, 10, 3)};
    gauge->Play();
    EXPECT_FLOAT_EQ(gauge->cases[1].startRotation, 10);
    EXPECT_FLOAT_EQ(gauge->cases[1].endRotation, 20);
    EXPECT_FLOAT_EQ(gauge->MinRotation(), -5);
    EXPECT_FLOAT_EQ(gauge->MaxRotation(), 20);
    EXPECT_TRUE(gauge->IsPlaying());

    // 3 enters the first zone, 7 lies in the gap between 5 and 10, and 15 enters the second zone.
    gauge->UpdateNeedle(3);
    gauge->UpdateNeedle(7);
    EXPECT_EQ(gauge->CurrentCase(), &gauge->cases[0]) << "a gap keeps the last zone";
    EXPECT_NEAR(NeedleAngle(), 7, 1e-3f);
    gauge->UpdateNeedle(15);
    ASSERT_EQ(gauge->CurrentCase(), &gauge->cases[1]);

    auto result = TapResult();
    ASSERT_TRUE(result.has_value());
    // The second zone's multiplier is 3, and 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(*result, 0.6f);
    EXPECT_FALSE(gauge->IsPlaying());
    Step(10);
    EXPECT_NEAR(NeedleAngle(), 15, 1e-3f) << "the needle stays frozen";
}

TEST_F(MiniGameFightTest, TheSweepGoesToAndFroAndRaisesEachZoneChange) {
    gauge->cases = {Zone(-30, 0, 1), Zone(0, 30, 5)};
    // Duration covers one pass in one direction. The loops below count on 30 steps filling those
    // 0.5 seconds, that is, a frame of 1/60 second.
    gauge->duration = 0.5f;
    std::vector<int> changes;
    gauge->OnCaseChange.Add([&](const Case& c) { changes.push_back(c.multiplicator); });
    gauge->Play();
    EXPECT_NEAR(NeedleAngle(), -30, 1e-3f);
    // Both start outside the sweep's -30..30 range, so the first sample replaces them.
    float highest = -90, lowestAfter = 90;
    for (int i = 0; i < 30; ++i) {
        Step();
        highest = std::max(highest, NeedleAngle());
    }
    for (int i = 0; i < 30; ++i) {
        Step();
        lowestAfter = std::min(lowestAfter, NeedleAngle());
    }
    EXPECT_NEAR(highest, 30, 0.5f);
    EXPECT_NEAR(lowestAfter, -30, 0.5f) << "yoyo: back again";
    // The three expected changes are the zone entered at the start, the crossing of 0 on the way
    // up, and the crossing on the way back.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 1);
    EXPECT_EQ(changes[1], 5);
    EXPECT_EQ(changes[2], 1);
    // The needle's exact place after 60 steps is not pinned down, so the expectation follows
    // whichever zone is current: 5 / 5 = 1 or 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(*TapResult(), gauge->CurrentCase()->multiplicator == 5 ? 1.0f : 0.2f);
}

TEST_F(MiniGameFightTest, TheSceneEventCarriesTheZoneEntered) {
    gauge->cases = {Zone(-30, 0, 1), Zone(0, 30, 5)};
    auto& recorder = Make("Recorder").AddComponent<UiTest::ZoneRecorder>();
    SceneCall withZone;
    withZone.target = &recorder;
    withZone.method = "OnZone";
    // Copies the target and changes only the method name, so both calls land on the same recorder.
    SceneCall withNothing = withZone;
    withNothing.method = "Count";
    gauge->OnCaseChangeEvent.calls = {withZone, withNothing};
    std::vector<int> fromCode;
    gauge->OnCaseChangeEvent.Add([&](const Case& c) { fromCode.push_back(c.multiplicator); });
    LogCapture log;
    gauge->Play();
    // -10 and -5 share the first zone, 10 enters the second, and 45 lies beyond both, so two
    // entries are expected from the whole run.
    gauge->UpdateNeedle(-10);
    gauge->UpdateNeedle(-5);
    gauge->UpdateNeedle(10);
    gauge->UpdateNeedle(45);
    EXPECT_EQ(recorder.multiplicators, (std::vector<int>{1, 5})) << "once per zone entered, a gap keeps it";
    EXPECT_EQ(recorder.calls, 2) << "a method taking nothing is called too";
    EXPECT_EQ(fromCode, (std::vector<int>{1, 5}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(MiniGameFightTest, OverlappingZonesTheEarlierWins) {
    // 7 lies in both zones and the first in the list wins; 12 lies only in the second. List order
    // therefore carries meaning.
    gauge->cases = {Zone(0, 10, 2), Zone(5, 15, 4)};
    gauge->Play();
    gauge->UpdateNeedle(7);
    EXPECT_EQ(gauge->CurrentCase()->multiplicator, 2);
    gauge->UpdateNeedle(12);
    EXPECT_EQ(gauge->CurrentCase()->multiplicator, 4);
}

TEST_F(MiniGameFightTest, StoppingBurstsTheZoneCircle) {
    Image& circle = Child("Circle").AddComponent<Image>();
    gauge->cases = {Zone(-5, 5, 1)};
    gauge->cases[0].circle = &circle;
    gauge->Play();
    // No UpdateNeedle is needed first: Play puts the needle at the lowest bound, -5, which already
    // makes the only zone current.
    gauge->Stop();
    // The burst is animated over frames, so the scale is still 1 right after Stop.
    EXPECT_FLOAT_EQ(circle.GetTransform().LocalScale().x, 1);
    Step(30);
    EXPECT_NEAR(circle.GetTransform().LocalScale().x, TapTimingGame::burstScale, 1e-3f);
    EXPECT_NEAR(circle.GetColor().a, 0, 1e-3f);
}

TEST_F(MiniGameFightTest, PlayWithoutZonesWarnsAndStaysIdle) {
    LogCapture log;
    gauge->Play();
    EXPECT_EQ(log.Count(LogLevel::Warning, "no zones"), 1);
    EXPECT_FALSE(gauge->IsPlaying());
    Step(5);
    // With no zones there is no range to sweep, and a needle computed from an empty range could
    // become infinite or NaN.
    EXPECT_TRUE(std::isfinite(NeedleAngle()));
    EXPECT_FLOAT_EQ(NeedleAngle(), 0);
    auto result = TapResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_FLOAT_EQ(*result, 0);
}

TEST_F(MiniGameFightTest, StopBeforeAnyZoneCallsBackWithNoZoneAndNoMultiplier) {
    gauge->cases = {Zone(10, 20, 3)};
    bool called = false;
    // Starts non-null, so the null check below proves that the callback really delivered null.
    const Case* reported = &gauge->cases[0];
    gauge->Stop([&](const Case* c) {
        called = true;
        reported = c;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(reported, nullptr);
    EXPECT_FLOAT_EQ(*TapResult(), 0);
}

// One life value with the text it must show and the horizontal scale of the bar, which is the lost
// share of 100: 75 gives 1 - 0.75 = 0.25. The scale is held within 0..1, so 150 gives 0 and -10
// gives 1, while the text keeps the raw number.
struct LifeRow {
    const char* name;
    int value;
    const char* text;
    float fill;
};

class MiniGameFightLife : public MiniGameFightTest, public ::testing::WithParamInterface<LifeRow> {};

TEST_P(MiniGameFightLife, TextShowsTheValueAndTheBarCoversTheLostPart) {
    const LifeRow& row = GetParam();
    screen->UpdatePlayerLife(row.value);
    screen->UpdateOpponentLife(row.value);
    EXPECT_EQ(screen->playerLifeText->GetText(), row.text);
    EXPECT_EQ(screen->opponentLifeText->GetText(), row.text);
    EXPECT_FLOAT_EQ(screen->playerLifeRectTransform->GetTransform().LocalScale().x, row.fill);
    EXPECT_FLOAT_EQ(screen->opponentLifeRectTransform->GetTransform().LocalScale().x, row.fill);
    EXPECT_FLOAT_EQ(screen->playerLifeRectTransform->GetTransform().LocalScale().y, 1);
}

INSTANTIATE_TEST_SUITE_P(Values, MiniGameFightLife,
                         ::testing::Values(LifeRow{"Full", 100, "100", 0}, LifeRow{"Half", 50, "50", 0.5f},
                                           LifeRow{"Quarter", 75, "75", 0.25f}, LifeRow{"Empty", 0, "0", 1},
                                           LifeRow{"Above", 150, "150", 0}, LifeRow{"Below", -10, "-10", 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MiniGameFightTest, ModesSwitchTheHudsTheCallToActionAndRestartTheGauge) {
    gauge->cases = {Zone(-20, 0, 1), Zone(0, 20, 2)};
    screen->SetMode(MiniGameFight::Modes::Fight);
    EXPECT_TRUE(screen->fightHud->ActiveSelf());
    EXPECT_FALSE(screen->dashHud->ActiveSelf());
    EXPECT_EQ(screen->tutoText->GetText(), "TAP TO ATTACK");
    EXPECT_FALSE(gauge->IsPlaying());

    screen->SetMode(MiniGameFight::Modes::Dash);
    EXPECT_FALSE(screen->fightHud->ActiveSelf());
    EXPECT_TRUE(screen->dashHud->ActiveSelf());
    EXPECT_EQ(screen->tutoText->GetText(), "TAP TO DESTROY");
    EXPECT_TRUE(gauge->IsPlaying());
    // Moves the needle well off its start, so the return to -20 below can only come from a
    // restart.
    Step(20);
    EXPECT_GT(NeedleAngle(), -19.0f);
    screen->SetMode(MiniGameFight::Modes::Dash);
    EXPECT_NEAR(NeedleAngle(), -20, 1e-3f) << "a second dash starts the sweep over";

    // 7 matches none of the modes used here; the call must leave the dash text as it was.
    screen->SetMode(static_cast<MiniGameFight::Modes>(7));
    EXPECT_EQ(screen->tutoText->GetText(), "TAP TO DESTROY");
    screen->SetOpponentName("BRUTE");
    EXPECT_EQ(screen->opponentNameText->GetText(), "BRUTE");
}

TEST_F(MiniGameFightTest, ATapEndsTheDemonstrationAndItsMarkGoesBackToThePool) {
    screen->tap = tapTemplate;
    screen->tuto = true;
    screen->DisplayTap(Vec3(10, 20, 0));
    EXPECT_FALSE(screen->tuto);
    EXPECT_FALSE(screen->tutoText->GetGameObject().ActiveSelf());
    Tap* mark = nullptr;
    // The template is itself a child of the screen, so the IsOriginal test is what separates the
    // spawned mark from it.
    for (Transform* c : screen->GetTransform().Children())
        if (Tap* t = c->GetGameObject().GetComponent<Tap>(); t && !t->IsOriginal()) mark = t;
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->GetGameObject().ActiveSelf());
    EXPECT_NEAR(mark->GetTransform().Position().x, 10, 1e-3f);
    // The mark fades in from fully transparent, hence 0 now and a visible value 30 steps later.
    EXPECT_FLOAT_EQ(mark->canvasGroup->Alpha(), 0);
    Step(30);
    EXPECT_GT(mark->canvasGroup->Alpha(), 0.2f);
    Step(60);
    EXPECT_FALSE(mark->GetGameObject().ActiveSelf());
    // The finished mark is switched off but still counted among the clones, so it remains
    // available for reuse.
    EXPECT_EQ(tapTemplate->PoolClones().size(), 1u);

    screen->DisplayLoosePoint(Vec3(0), true);
    EXPECT_EQ(tapTemplate->PoolClones().size(), 1u) << "no loose-point template: nothing pops";
}

// The demo scene: the screen shows itself in dash mode and a tap anywhere stops the gauge.
class FightDemoTest : public Testing::EngineTest {};

TEST_F(FightDemoTest, ATapStopsTheSweepingGaugeAndReportsItsZone) {
    NimbKit::AutoCreatedServices::Ensure<NimbTime>();
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("FightDemo"));
    Step(2);
    auto* manager = BrelkTools::Menus::MenuManager::Instance();
    ASSERT_NE(manager, nullptr);
    MiniGameFight* fight = manager->MenuList().MiniGameFight();
    ASSERT_NE(fight, nullptr);
    TapTimingGame* game = fight->tapTimingGame.Get();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(fight->fightHud->ActiveSelf());
    EXPECT_EQ(fight->tutoText->GetText(), "TAP TO DESTROY");
    EXPECT_EQ(fight->opponentLifeText->GetText(), "100");
    Step(40);

    LogCapture log(false);
    auto& input = GetEngine().Get<InputSystem>();
    // Press and release are fed with a step between them, giving each its own frame.
    input.FeedFinger(1, TouchPhase::Began, 540, 960);
    Step();
    input.FeedFinger(1, TouchPhase::Ended, 540, 960);
    Step();
    EXPECT_FALSE(game->IsPlaying());
    const Case* zone = game->CurrentCase();
    ASSERT_NE(zone, nullptr);
    // The log names the multiplier the zone shows, then the result handed on.
    const std::string expected =
        fmt::format("Fight gauge stopped on x{} ({:.2f})", zone->multiplicator, zone->multiplicator / 5.0f);
    EXPECT_EQ(log.Count(LogLevel::Message, expected), 1) << expected;

    // The stopped zone's circle bursts: it grows and fades away as it grows, and is gone after.
    const Graphic* circle = zone->circle.Get();
    ASSERT_NE(circle, nullptr);
    std::vector<CanvasDrawItem> items;
    // Reads the alpha from the canvas draw list, not from the component, so it reflects what is
    // drawn. A circle missing from the list counts as 0, the same as one faded out completely.
    auto drawnAlpha = [&] {
        GetEngine().Get<CanvasSystem>().BuildDrawList(items);
        for (const CanvasDrawItem& item : items)
            if (item.graphic == circle) return item.fillColor.a;
        return 0.0f;
    };
    const float start = drawnAlpha();
    Step(8);
    const float mid = drawnAlpha();
    EXPECT_GT(start, mid) << "the burst does not fade";
    EXPECT_GT(mid, 0.0f);
    Step(20);
    EXPECT_EQ(drawnAlpha(), 0.0f) << "the grown circle stays on screen";
}

} // namespace
