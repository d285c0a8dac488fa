/*
 * Places world-space canvases in front of a perspective camera and checks where their red pixels
 * land, along with the renderer's counters. Most tests build a panel, run a frame and measure the
 * red run across the middle row, then move or turn the panel and measure again. Sizes follow from
 * the projection: at distance 10 the 320 rows span about 11.5 units, so a unit takes about 27.7
 * pixels. Changes to a Transform or canvas show only after another Frames call.
 */
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

const Color red(1, 0, 0, 1);

// The camera 10 units behind the origin looking along +Z (60 degrees high, 180 x 320 pixels):
// one world unit at the origin is about 28 pixels.
class WorldCanvasRenderTest : public Testing::OffscreenTest {
protected:
    // No clear flags are set on the camera, so the sky is drawn behind the panels and accounts for
    // one draw call.
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    // A 2 x 2 unit panel (200 canvas units at 0.01) filled with `color`.
    Canvas& Panel(Vec3 position, Color color = red) {
        GameObject& go = Make("Panel");
        go.GetTransform().SetPosition(position);
        // Canvas units are scaled down to world units here: 200 x 0.01 = 2 units a side.
        go.GetTransform().SetLocalScale(Vec3(0.01f));
        auto& canvas = go.AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::WorldSpace);
        canvas.GetRectTransform().SetSizeDelta({200, 200});
        GameObject& fill = Make("Fill", &go.GetTransform());
        // Stretched to its parent, the fill takes the panel's size and needs none of its own.
        fill.AddComponent<RectTransform>().Stretch();
        fill.AddComponent<Image>().SetColor(color);
        return canvas;
    }
    MeshRenderer& Block(Vec3 position, Color color) {
        auto& r = Make("Block").AddComponent<MeshRenderer>();
        r.GetTransform().SetPosition(position);
        r.GetTransform().SetLocalScale(Vec3(3));
        // An unlit material shows its colour as it is, so the tests can compare pixels without
        // working out any lighting.
        r.GetMaterial(0)->color = color;
        r.GetMaterial(0)->shadowColor = color;
        r.GetMaterial(0)->unlit = true;
        return r;
    }
    static bool IsRed(Pixel p) { return p.r > 240 && p.g < 15 && p.b < 15; }
    // Red pixels along the row through the middle of the screen.
    int RedRun() const {
        // Counts all red pixels in the row, whether or not they touch each other.
        int run = 0;
        for (int x = 0; x < width; ++x) run += IsRed(At(x, height / 2)) ? 1 : 0;
        return run;
    }
    const RenderStats& Stats() { return GetEngine().Get<RenderSystem>().Stats(); }
};

TEST_F(WorldCanvasRenderTest, PanelCoversItsProjectedSquare) {
    Panel({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(IsRed(At(90, 160)));
    // The panel reaches about 28 pixels from the centre, so 40 pixels away is clearly outside it.
    EXPECT_FALSE(IsRed(At(90 + 40, 160)));
    EXPECT_FALSE(IsRed(At(90, 160 - 40)));
    // 2 units x 27.7 pixels is about 55; the slack of 3 covers the edges.
    EXPECT_NEAR(RedRun(), 55, 3);
    EXPECT_EQ(Stats().worldCanvases, 1);
}

TEST_F(WorldCanvasRenderTest, SceneInFrontHidesItAndItCoversTheSceneBehind) {
    Block({0, 0, -3}, Color(0, 0, 1, 1));
    Canvas& panel = Panel({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(IsRed(At(90, 160))) << "the block stands between the camera and the panel";
    EXPECT_GT(At(90, 160).b, 240);
    // Now 4 units from the camera and nearer than the block, whose centre is 7 away, so the depth
    // order is reversed.
    panel.GetTransform().SetPosition({0, 0, -6});
    Frames(1);
    EXPECT_TRUE(IsRed(At(90, 160)));
}

TEST_F(WorldCanvasRenderTest, ShrinksWithDistance) {
    Canvas& panel = Panel({0, 0, 0});
    Frames(1);
    int near = RedRun();
    panel.GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    int far = RedRun();
    // The distance goes from 10 to 20, so the width halves: about 55 pixels against 28. Whole
    // pixels make the ratio inexact.
    EXPECT_NEAR(static_cast<float>(near) / static_cast<float>(far), 2.0f, 0.15f);
}

TEST_F(WorldCanvasRenderTest, NothingIsDrawnBehindTheCamera) {
    // The camera stands at z -10 and looks along +Z, so z -20 is 10 units behind it.
    Panel({0, 0, -20});
    Frames(1);
    EXPECT_EQ(Stats().worldCanvases, 0);
    EXPECT_EQ(RedRun(), 0);
}

TEST_F(WorldCanvasRenderTest, FacingTheCameraTurnsAnEdgeOnPanelToTheView) {
    Canvas& panel = Panel({0, 0, 0});
    // A quarter turn about the vertical axis leaves the flat panel with next to no width on
    // screen.
    panel.GetTransform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_LT(RedRun(), 3);
    panel.SetFaceCamera(true);
    Frames(1);
    EXPECT_NEAR(RedRun(), 55, 3);
    EXPECT_EQ(panel.GetTransform().EulerAngles().y, 90) << "its Transform is left alone";
}

TEST_F(WorldCanvasRenderTest, ManyCountersShareOneDrawCall) {
    for (int i = 0; i < 30; ++i) {
        // Six columns and five rows, one unit apart: panel 17 is in column 5, row 2, at (2.5, 0).
        // At z 5 the whole grid fits in the view, so none of the 30 is left out of the count.
        Canvas& panel = Panel({static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2, 5});
        GameObject& label = Make("Count", &panel.GetTransform());
        label.AddComponent<RectTransform>().Stretch();
        Text& text = label.AddComponent<Text>();
        text.SetText(std::to_string(i));
        text.SetFontSize(120);
        text.SetColor(Color::White());
    }
    Frames(1);
    EXPECT_EQ(Stats().worldCanvases, 30);
    EXPECT_EQ(Stats().drawCalls, 2) << "the sky, then every panel's images and texts together";
    // Glyphs are drawn: white pixels inside the panels.
    int white = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel p = At(x, y);
            // The threshold is lower than in IsRed, so glyph edges that are slightly blended with
            // the red still count.
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    EXPECT_GT(white, 100);
}

} // namespace
