/*
 * Checks that a panel is fitted to the device's safe rectangle, less the height of a banner at the
 * bottom. The screen data is set first, then the panel is built under a canvas and the static
 * banner height is announced. Changes only mark the area, and the next frame applies them and
 * raises the change event, so the tests step frames before they measure. Results are compared in
 * screen pixels, which makes them independent of canvas scale and pivot.
 */
#include "ui/SafeArea.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using BrelkTools::Menus::Utils::SafeArea;
using Platform::Rect;
using Platform::Vec2;

// The safe rectangle is in screen pixels measured from the lower left, so the notch device with
// height 2300 of 2400 loses 100 pixels at the top.
struct Device {
    const char* name;
    int width, height;
    Rect safe;
};

// The banner height is in screen pixels as well. The pivot must not affect where the panel is
// drawn, only the offsets needed to get there.
struct SafeAreaCase {
    Device device;
    float banner;
    Vec2 pivot;
    const char* pivotName;
};

class SafeAreaTest : public Testing::EngineTest {
protected:
    /// A safe area stretched under a scaled screen canvas (reference 1080x1920), as the game's
    /// interface is.
    SafeArea& MakeArea(Vec2 pivot = {0.5f, 0.5f}) {
        Platform::GameObject& root = Make("Interface");
        root.AddComponent<Platform::RectTransform>();
        root.AddComponent<Platform::Canvas>();
        auto& scaler = root.AddComponent<Platform::CanvasScaler>();
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0.5f);
        Platform::GameObject& panel = Make("Panel", &root.GetTransform());
        auto& rect = panel.AddComponent<Platform::RectTransform>();
        rect.Stretch();
        rect.SetPivot(pivot);
        SafeArea& area = panel.AddComponent<SafeArea>();
        // Counts the raised events, so a test can tell one update from several.
        area.OnSafeAreaChanged.Add([this] { ++changes; }, &area);
        return area;
    }
    /// The panel's drawn rectangle in screen pixels.
    static Rect ScreenRect(SafeArea& area) {
        // Corner 0 is the lower left and corner 2 the upper right, so their difference is the
        // size.
        Platform::Vec3 c[4];
        area.GetGameObject().GetComponent<Platform::RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    // Tests that count updates set this back to 0 after the first frames, so that updates caused
    // by the setup are left out.
    int changes = 0;
};

class SafeAreaTableTest : public SafeAreaTest, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaTableTest, ThePanelCoversTheSafeRectangleAboveTheBanner) {
    const SafeAreaCase& c = GetParam();
    GetEngine().ScreenData().Set(c.device.width, c.device.height, 440);
    GetEngine().ScreenData().SetSafeArea(c.device.safe);
    SafeArea& area = MakeArea(c.pivot);
    SafeArea::AdsHeightChanged(c.banner);
    Step(2);
    const Rect r = ScreenRect(area);
    // Allows for rounding when pixels are converted to scaled canvas units and back.
    const float tolerance = 0.05f;
    EXPECT_NEAR(r.x, c.device.safe.x, tolerance);
    // The banner raises the lower edge and takes the same amount from the height, so the top edge
    // stays put. The notch device with a banner of 150 gives y = 150 and height 2150.
    EXPECT_NEAR(r.y, c.device.safe.y + c.banner, tolerance);
    EXPECT_NEAR(r.width, c.device.safe.width, tolerance);
    EXPECT_NEAR(r.height, c.device.safe.height - c.banner, tolerance);
}

// Combines 3 devices, 2 banner heights and 4 pivots into 24 cases.
std::vector<SafeAreaCase> Cases() {
    const Device devices[] = {{"Phone1080x1920", 1080, 1920, {0, 0, 1080, 1920}},
                              {"Notch1080x2400", 1080, 2400, {0, 0, 1080, 2300}},
                              {"Landscape1920x1080", 1920, 1080, {88, 0, 1744, 1080}}};
    // The uneven pivot 0.2, 0.8 shows up a mix-up of the two axes, which the symmetric ones would
    // hide.
    const std::pair<Vec2, const char*> pivots[] = {
        {{0, 0}, "Pivot00"}, {{0.5f, 0.5f}, "PivotCentre"}, {{1, 1}, "Pivot11"}, {{0.2f, 0.8f}, "Pivot0208"}};
    std::vector<SafeAreaCase> out;
    for (const Device& d : devices)
        for (float banner : {0.0f, 150.0f})
            for (const auto& [pivot, name] : pivots) out.push_back({d, banner, pivot, name});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaTableTest, ::testing::ValuesIn(Cases()), [](const auto& row) {
    return std::string(row.param.device.name) + (row.param.banner > 0 ? "_Banner_" : "_NoBanner_") +
           row.param.pivotName;
});

// This canvas has no scaler, so the raw offsets can be checked in pixels. The panel stretches over
// 2400 and must be 2300 - 150 = 2150 high, hence a size difference of -250. With the pivot at the
// lower left, the position is the banner height itself.
TEST_F(SafeAreaTest, WithALowerLeftPivotTheOffsetsAreTheOnesOfTheSizeDifference) {
    GetEngine().ScreenData().Set(1080, 2400, 440);
    GetEngine().ScreenData().SetSafeArea({0, 0, 1080, 2300});
    Platform::GameObject& root = Make("Interface");
    root.AddComponent<Platform::RectTransform>();
    root.AddComponent<Platform::Canvas>();
    Platform::GameObject& panel = Make("Panel", &root.GetTransform());
    auto& rect = panel.AddComponent<Platform::RectTransform>();
    rect.Stretch();
    rect.SetPivot({0, 0});
    panel.AddComponent<SafeArea>();
    SafeArea::AdsHeightChanged(150);
    Step(2);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 150));
    EXPECT_EQ(rect.SizeDelta(), Vec2(0, -250));
}

// Ignoring the banner affects the layout but not the notification: listeners still hear of the
// change while the rectangle stays the same.
TEST_F(SafeAreaTest, WithoutTheBannerItsChangesStillMarkAndRaise) {
    SafeArea& area = MakeArea();
    area.usingAdsHeight = false;
    Step(2);
    changes = 0;
    const Rect before = ScreenRect(area);
    SafeArea::AdsHeightChanged(200);
    Step(1);
    EXPECT_EQ(changes, 1);
    const Rect after = ScreenRect(area);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.height, before.height);
}

// Marks are collected and handled once in the next frame. The three further frames check that the
// mark is cleared afterwards.
TEST_F(SafeAreaTest, SeveralMarksInAFrameGiveOneUpdate) {
    SafeArea& area = MakeArea();
    Step(2);
    changes = 0;
    SafeArea::AdsHeightChanged(100);
    SafeArea::AdsHeightChanged(150);
    area.MarkForUpdate();
    Step(1);
    EXPECT_EQ(changes, 1);
    Step(3);
    EXPECT_EQ(changes, 1);
}

// A negative height would push the panel below the safe rectangle, so it is stored as 0 with a
// warning.
TEST_F(SafeAreaTest, AnImpossibleBannerHeightCountsAsNone) {
    Platform::LogCapture log;
    SafeArea::AdsHeightChanged(-5);
    EXPECT_EQ(SafeArea::AdsHeight(), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "SafeArea"), 1);
}

} // namespace
