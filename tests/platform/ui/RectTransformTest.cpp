/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into positions and sizes, and when
 * those are worked out again. Layout values are in canvas units, while ScreenRect() gives pixels
 * with y growing upwards from the bottom-left corner; the canvas scale factor links the two.
 * Setters on a RectTransform only change its layout values, and the next frame's pass or a read of
 * the rect brings it up to date. The last suite compares that selective pass with LayoutAll(),
 * which goes through every element.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/CanvasSettings.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace UiTests;

namespace {
using UiTest = Testing::EngineTest;

// Allows a hundredth of a unit, since a scale such as 16/9 leaves rounding in the results; the
// label tells which of several rects failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// One screen and the pixel rects expected on it. The safe area is input; the four rects after it
// are results.
struct ScreenCase {
    const char* name;
    int width, height;
    Rect safeArea;
    Rect stretched; ///< expected screen rects of each probe element
    Rect topRight;
    Rect bottomLeft;
    Rect safeTopBar;
};

class LayoutOnScreens : public Testing::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

// A stretched panel, a top-right badge (pivot at its corner), a bottom-left button (pivot at its
// centre), and a bar at the top of a panel fitted to the safe area.
TEST_P(LayoutOnScreens, AnchorsAndPivotsPlaceElements) {
    const ScreenCase& c = GetParam();
    // Set before the canvas is made and its scale is read, because ScaleFactor() below must belong
    // to this screen.
    GetEngine().ScreenData().Set(c.width, c.height, 440);
    GetEngine().ScreenData().SetSafeArea(c.safeArea);
    Canvas& canvas = MakeCanvas();
    RectTransform& stretched = MakeRect("Stretched", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Traced for Landscape at scale 16/9: the 90 inset becomes 160 and the size 320 x 160, so x =
    // 1920 - 160 - 320 = 1440 and y = 1080 - 160 - 160 = 760.
    RectTransform& topRight = MakeRect("TopRight", canvas, {1, 1}, {1, 1}, {1, 1}, {-90, -90}, {180, 90});
    // The pivot is the centre, so (100, 50) places the middle of the button and its corner lies
    // half a size lower, at (50, 25) for scale 1.
    RectTransform& bottomLeft =
        MakeRect("BottomLeft", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {100, 50});
    RectTransform& safe = MakeRect("Safe", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    float s = canvas.ScaleFactor();
    Rect area = Screen::SafeArea();
    // The safe area is in pixels but offsets are in canvas units, hence the division by the scale.
    // Leaving it out would only show on Landscape, where the scale is not 1.
    safe.SetOffsetMin(Vec2(area.x, area.y) / s);
    // The upper offset counts from the parent's top-right corner, so an inset is negative. On
    // Notch the safe top is 90 + 2190 = 2280, giving -120, and the 90 high bar ends up at y =
    // 2190.
    safe.SetOffsetMax(-Vec2(c.width - area.XMax(), c.height - area.YMax()) / s);
    RectTransform& bar = MakeRect("Bar", safe, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90});

    ExpectRect(ScreenRect(stretched), c.stretched, "stretched");
    ExpectRect(ScreenRect(topRight), c.topRight, "top right");
    ExpectRect(ScreenRect(bottomLeft), c.bottomLeft, "bottom left");
    ExpectRect(ScreenRect(bar), c.safeTopBar, "bar under the safe top");
    // An element's own rect is in canvas units with its pivot as origin. On Landscape the panel is
    // 1080 x 607.5 and starts at (-540, -303.75).
    ExpectRect(stretched.GetRect(), Rect{-c.width / (2 * s), -c.height / (2 * s), c.width / s, c.height / s},
               "own space");
}

// Scaled from 1080x1920 matching the width: portrait 1, landscape 16/9, the tall phone 1.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutOnScreens,
                         ::testing::Values(ScreenCase{"Portrait",
                                                      1080,
                                                      1920,
                                                      {0, 0, 1080, 1920},
                                                      {0, 0, 1080, 1920},
                                                      {810, 1740, 180, 90},
                                                      {50, 25, 100, 50},
                                                      {0, 1830, 1080, 90}},
                                           ScreenCase{"Landscape",
                                                      1920,
                                                      1080,
                                                      {0, 0, 1920, 1080},
                                                      {0, 0, 1920, 1080},
                                                      {1440, 760, 320, 160},
                                                      {88.89f, 44.44f, 177.78f, 88.89f},
                                                      {0, 920, 1920, 160}},
                                           ScreenCase{"Notch",
                                                      1080,
                                                      2400,
                                                      {0, 90, 1080, 2190},
                                                      {0, 0, 1080, 2400},
                                                      {810, 2220, 180, 90},
                                                      {50, 25, 100, 50},
                                                      {0, 2190, 1080, 90}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiTest, ScreenChangeRelaysAndNotifiesOnlyRealResizes) {
    Canvas& canvas = MakeCanvas();
    // Anchored to the lower half of the canvas, so its height follows the screen: 960 of 1920,
    // later 1200 of 2400.
    RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& fixed =
        MakeRect("Fixed", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // Two counters separate the cases: panel takes its size from the screen, while fixed keeps 50
    // x 50 and only moves with the centre.
    int panelChanges = 0, fixedChanges = 0;
    panel.dimensionsChanged.Add([&] { ++panelChanges; });
    fixed.dimensionsChanged.Add([&] { ++fixedChanges; });
    Step();
    EXPECT_EQ(panel.Size(), Vec2(1080, 960));
    EXPECT_EQ(panelChanges, 0) << "the first layout is no change";

    GetEngine().ScreenData().Set(1080, 2400, 440);
    // The count is checked before Size() is read, so the notification must come from the frame
    // itself and not from a layout triggered by the read.
    Step();
    EXPECT_EQ(panelChanges, 1) << "laid out again before the frame's updates, without a read";
    EXPECT_EQ(panel.Size(), Vec2(1080, 1200));
    EXPECT_EQ(ScreenRect(fixed).y, 1175.0f) << "moved with the screen's centre";
    EXPECT_EQ(fixedChanges, 0) << "a move is no resize";

    // Neither change may notify: the panel is anchored to the canvas and not to the safe area, and
    // its size delta is set to the value it already has.
    GetEngine().ScreenData().SetSafeArea({0, 100, 1080, 2200});
    panel.SetSizeDelta({0, 0});
    Step();
    EXPECT_EQ(panelChanges, 1) << "nothing it depends on changed size";
    fixed.SetSizeDelta({60, 50});
    Step();
    EXPECT_EQ(fixedChanges, 1);
}

// Anchors, pivot and new offsets go in; the size delta and anchored position they must lead to
// come last.
struct OffsetCase {
    Vec2 anchorMin, anchorMax, pivot;
    Vec2 offsetMin, offsetMax;
    Vec2 sizeDelta, anchoredPosition;
};

class OffsetRules : public Testing::EngineTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetRules, OffsetsMoveOneCornerAndKeepTheOther) {
    const OffsetCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    // Starts from a position and size that differ from the cases' results, so a setter that did
    // nothing would show.
    RectTransform& rt = MakeRect("R", canvas, c.anchorMin, c.anchorMax, c.pivot, {10, 20}, {100, 60});
    Vec2 keptMax = rt.OffsetMax();
    rt.SetOffsetMin(c.offsetMin);
    EXPECT_EQ(rt.OffsetMin(), c.offsetMin);
    EXPECT_EQ(rt.OffsetMax(), keptMax);
    rt.SetOffsetMax(c.offsetMax);
    EXPECT_EQ(rt.OffsetMin(), c.offsetMin);
    EXPECT_EQ(rt.OffsetMax(), c.offsetMax);
    // The size delta is max - min and the anchored position is min + pivot * size. In the
    // stretched case that is (-40, -250) and (20 - 20, 150 - 125) = (0, 25). Such values are exact
    // in floating point, so EXPECT_EQ is fine.
    EXPECT_EQ(rt.SizeDelta(), c.sizeDelta);
    EXPECT_EQ(rt.AnchoredPosition(), c.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, OffsetRules,
    ::testing::Values(
        // Point anchors, centred pivot: size = max - min, position = centre.
        OffsetCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, -10}, {60, 30}, {100, 40}, {10, 10}},
        // Stretched: offsets are insets from the parent's edges.
        OffsetCase{{0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 150}, {-20, -100}, {-40, -250}, {0, 25}},
        // Corner pivot: the anchored position is the lower-left corner.
        OffsetCase{{0, 0}, {0, 0}, {0, 0}, {5, 5}, {105, 55}, {100, 50}, {5, 5}}));

TEST_F(UiTest, TransformMovesFollowTheAnchoredPositionAndScaleOnlyTheDrawnRect) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeBox("Box", canvas, {0, 0}, {100, 100});
    // The box sits at the centre of a 1080 x 1920 screen: (540, 960) less half its size.
    EXPECT_EQ(ScreenRect(rt), (Rect{490, 910, 100, 100}));
    // Both directions are checked: moving the Transform has to change the anchored position, and
    // setting the anchored position has to move the Transform.
    rt.GetTransform().SetLocalPosition({30, -20, 0});
    EXPECT_EQ(rt.AnchoredPosition(), Vec2(30, -20));
    rt.SetAnchoredPosition({-40, 0});
    EXPECT_EQ(Vec2(rt.GetTransform().LocalPosition()), Vec2(-40, 0));
    rt.GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(rt.Size(), Vec2(100, 100)) << "scale is not layout";
    // Scaling works around the pivot, now at (500, 960), so the doubled box reaches 100 to each
    // side and starts at (400, 860).
    EXPECT_EQ(ScreenRect(rt), (Rect{400, 860, 200, 200}));
    // Inside only because of the scale: the unscaled box would start at (450, 910).
    EXPECT_TRUE(rt.ContainsScreenPoint({410, 870}));
    // The point tested next is the pivot itself, the one place the collapsed box still touches.
    rt.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt.ContainsScreenPoint({500, 960})) << "a zero-scaled element covers nothing";

    // Moving the parent moves the child; a resize of the parent keeps the child's anchored position.
    RectTransform& child = MakeRect("Child", rt, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    rt.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(ScreenRect(child), (Rect{540, 1000, 10, 10}));
    // The box widens around its centre pivot from 450..550 to 400..600, so its right edge and the
    // child on it move by 50, from x = 540 to 590.
    rt.SetSizeDelta({200, 100});
    EXPECT_EQ(ScreenRect(child), (Rect{590, 1000, 10, 10}));
    EXPECT_EQ(child.AnchoredPosition(), Vec2(0, 0));
}

TEST_F(UiTest, SettingStandsInForAMissingSafeAreaAndFollowsTheScreen) {
    GetEngine().ScreenData().Set(1080, 2400, 440);
    CanvasSettings settings;
    // The second inset is the bottom and the fourth the top: 2400 - 90 - 120 leaves the height of
    // 2190.
    settings.safeAreaInsets = {0, 90, 0, 120};
    CanvasSystem& ui = GetEngine().Get<CanvasSystem>();
    ui.ApplySettings(settings);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 90, 1080, 2190}));
    // The insets are kept and applied to the new size, not the rect computed earlier: 1080 - 210 =
    // 870.
    GetEngine().ScreenData().Set(1920, 1080, 440);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 90, 1920, 870}));

    // Starts again with an engine that has had no insets applied. The earlier ui reference belongs
    // to the engine before the restart, so CanvasSystem is looked up anew.
    RestartEngine();
    GetEngine().ScreenData().SetSafeArea({0, 50, 1080, 1800});
    GetEngine().Get<CanvasSystem>().ApplySettings(settings);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 50, 1080, 1800})) << "the backend's own safe area wins";
}

TEST_F(UiTest, ScalerModes) {
    GetEngine().ScreenData().Set(1920, 1080, 440);
    Canvas& canvas = MakeCanvas();
    auto& scaler = *canvas.GetGameObject().GetComponent<CanvasScaler>();
    // The reference is 1080 x 1920 and the width is matched at first. On this turned screen the
    // width ratio is 16/9 and the height ratio 9/16, which makes each mode easy to tell apart.
    EXPECT_NEAR(canvas.ScaleFactor(), 1920.0f / 1080.0f, 1e-4f);
    scaler.SetMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas.ScaleFactor(), 1080.0f / 1920.0f, 1e-4f);
    // Halfway between logarithms is the geometric mean: the square root of 16/9 * 9/16 is 1. A
    // plain average would give about 1.17.
    scaler.SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-4f) << "halfway in log space";
    // Expand takes the smaller of the two ratios, so the whole reference area fits; Shrink takes
    // the larger one.
    scaler.SetScreenMatchMode(ScreenMatchMode::Expand);
    EXPECT_NEAR(canvas.ScaleFactor(), 1080.0f / 1920.0f, 1e-4f);
    scaler.SetScreenMatchMode(ScreenMatchMode::Shrink);
    EXPECT_NEAR(canvas.ScaleFactor(), 1920.0f / 1080.0f, 1e-4f);
    scaler.SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2);
    // A constant factor ignores the reference resolution: 1920 x 1080 pixels at 2 pixels per unit
    // leave 960 x 540 units.
    EXPECT_EQ(canvas.CanvasSize(), Vec2(960, 540));
    // Set while the constant mode is on, so it takes effect with the switch back, where dividing
    // the screen size by it would give infinity.
    scaler.SetReferenceResolution({0, 0});
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f) << "a degenerate reference falls back to 1";
}

// The frame's layout pass walks only where something changed. Whatever the change, it must leave
// every element where a pass through every element puts it: the pass writes laid-out positions
// into the elements' Transforms, which nothing lays out again when read.
struct PassCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything: they find elements
    // by name in the map and reach the screen through Engine::Current().
    void (*change)(std::map<std::string, RectTransform*>& rects);
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutPassTest : public Testing::EngineTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LayoutPassTest, TheFramesPassPlacesEveryElementAsAPassThroughEveryElement) {
    Canvas& canvas = MakeCanvas();
    std::map<std::string, RectTransform*> rects;
    // Two trees; each element but one hangs from its parent's top-right corner, so it follows its
    // parent's size as well as its position.
    auto corner = [&](const std::string& name, Component& parent, Vec2 size) -> RectTransform& {
        // The offset of -10 has a second use: it keeps local positions away from zero, which the
        // count at the end depends on.
        RectTransform& rt = MakeRect(name, parent, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, size);
        rects[name] = &rt;
        return rt;
    };
    RectTransform& a = corner("A", canvas, {800, 1200});
    RectTransform& b = corner("B", a, {600, 900});
    // C stretches over B less a margin: its size follows B's.
    RectTransform& c = MakeRect("C", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    rects["C"] = &c;
    corner("D", c, {200, 300});
    corner("D2", c, {100, 100});
    RectTransform& e = corner("E", canvas, {500, 500});
    corner("F", e, {300, 300});
    // Settles the first layout, so that the next pass has nothing to do but the change under test.
    Step();
    GetParam().change(rects);
    Step();
    std::map<std::string, Vec3> afterFrame;
    // Reads the Transforms and not GetRect(), since asking for a rect could lay out an element
    // that the pass had missed and hide the error.
    for (auto& [name, rt] : rects) afterFrame[name] = rt->GetTransform().LocalPosition();
    GetEngine().Get<CanvasSystem>().LayoutAll();
    int moved = 0;
    for (auto& [name, rt] : rects) {
        // Exact equality: both passes must do the same arithmetic on the same inputs, so a
        // difference means an element kept an old position.
        EXPECT_EQ(rt->GetTransform().LocalPosition(), afterFrame[name])
            << name << " was left out of the pass";
        moved += afterFrame[name] != Vec3(0) ? 1 : 0;
    }
    // Guards against an empty success: if no pass wrote any position, all would be zero and the
    // comparisons above would still hold.
    EXPECT_EQ(moved, static_cast<int>(rects.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutPassTest,
    ::testing::Values(
        PassCase{"TheAnchorsOfTheDeepestElement",
                 [](auto& r) {
                     // D moves from C's corner to its centre. C is 560 x 860 with a centred pivot,
                     // so D's local position goes from (270, 420) to (-10, -10).
                     r["D"]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                 }},
        PassCase{"TheSizeOfAnElementWithChildren",
                 [](auto& r) {
                     // The change has to travel two levels down: C shrinks from 560 x 860 to 260 x
                     // 260, and D and D2 hang from C's corner.
                     r["B"]->SetSizeDelta({300, 300});
                 }},
        PassCase{"AChildReadBeforeThePassAfterItsParentChanged",
                 [](auto& r) {
                     // Reading C may bring it up to date early, but D and D2 below it still have
                     // to be reached by the pass.
                     r["B"]->SetSizeDelta({300, 300});
                     (void)r["C"]->GetRect();
                 }},
        PassCase{"AParentReadBeforeThePassAfterItChanged",
                 [](auto& r) {
                     // Here the changed element itself is read first; being up to date again must
                     // not hide from the pass that its children are not.
                     r["B"]->SetSizeDelta({300, 300});
                     (void)r["B"]->GetRect();
                 }},
        PassCase{"AnElementMovedUnderTheOtherTree",
                 [](auto& r) { r["C"]->GetTransform().SetParent(&r["F"]->GetTransform(), false); }},
        PassCase{"ChangesInBothTreesInOneFrame",
                 [](auto& r) {
                     // Three changes of different kinds at different depths: D2 lies deep in A's
                     // tree, whose root changes as well, and E is the root of the other tree.
                     r["D2"]->SetAnchoredPosition({-20, -30});
                     r["E"]->SetSizeDelta({450, 450});
                     // Local positions count from the parent's pivot, so this moves B in its
                     // Transform although B itself is untouched: from (-10, -10) to (400 - 10, 600
                     // - 10) = (390, 590).
                     r["A"]->SetPivot({0.5f, 0.5f});
                 }},
        PassCase{"TheScreenTurns", [](auto&) { Engine::Current().ScreenData().Set(1920, 1080, 440); }},
        PassCase{"NothingChanges", [](auto&) {}}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

} // namespace
