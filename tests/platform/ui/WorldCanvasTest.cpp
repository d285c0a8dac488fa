/*
 * Exercises canvases that live in the world instead of on the screen: how they are laid out,
 * listed, drawn and kept from pointers. Each test builds a panel through the fixture, adjusts it
 * and runs Step() before reading rectangles, lists or hits, so layout and registration have caught
 * up with the change. The canvas system keeps screen roots and world roots in separate lists with
 * separate draw lists, and a canvas moves between them when its render mode changes.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace UiTests;

namespace {

class WorldCanvasTest : public Testing::EngineTest {
protected:
    // A 200 x 100 panel at `position`, 0.01 world units per canvas unit, with a raycaster so that
    // only the render mode keeps pointers off it.
    Canvas& Panel(const std::string& name, Vec3 position) {
        Canvas& canvas = MakeCanvas(name);
        canvas.SetRenderMode(RenderMode::WorldSpace);
        canvas.GetTransform().SetPosition(position);
        canvas.GetTransform().SetLocalScale(Vec3(0.01f));
        canvas.GetRectTransform().SetSizeDelta({200, 100});
        return canvas;
    }
    CanvasSystem& Canvases() { return GetEngine().Get<CanvasSystem>(); }
};

TEST_F(WorldCanvasTest, RootIsItsOwnSizeAroundThePivotAndKeepsItsPlace) {
    Canvas& canvas = Panel("Panel", {3, 2, 10});
    canvas.GetRectTransform().SetPivot({0.5f, 0});
    // Anchors at opposite corners with a zero size delta stretch the child over the whole panel,
    // so its width has to come out as the panel's 200.
    RectTransform& child = MakeRect("Fill", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Step();
    Rect root = canvas.GetRectTransform().GetRect();
    EXPECT_FLOAT_EQ(root.x, -100);
    EXPECT_FLOAT_EQ(root.y, 0);
    EXPECT_FLOAT_EQ(root.width, 200);
    EXPECT_FLOAT_EQ(root.height, 100);
    EXPECT_EQ(canvas.GetTransform().Position(), Vec3(3, 2, 10));
    EXPECT_EQ(canvas.GetTransform().LocalScale(), Vec3(0.01f));
    EXPECT_FLOAT_EQ(child.GetRect().width, 200);
    // The child's corners are in the world: 2 x 1 units standing on the canvas's position.
    Vec3 corners[4];
    child.GetWorldCorners(corners);
    // The pivot is at the bottom middle, so the local x range -100 to 100 at scale 0.01 becomes 3
    // - 1 = 2 to 3 + 1 = 4, and y runs from 2 to 2 + 1 = 3.
    EXPECT_NEAR(corners[0].x, 2, 1e-5f);
    EXPECT_NEAR(corners[0].y, 2, 1e-5f);
    EXPECT_NEAR(corners[2].x, 4, 1e-5f);
    EXPECT_NEAR(corners[2].y, 3, 1e-5f);
}

TEST_F(WorldCanvasTest, WorldPanelsAreListedApartFromTheScreenCanvases) {
    Canvas& screen = MakeCanvas("Screen");
    MakeBox("OnScreen", screen, {0, 0}, {100, 100});
    Canvas& a = Panel("A", {0, 0, 5});
    MakeBox("ImageA", a, {0, 0}, {50, 50});
    GameObject::Create("TextA", &a.GetTransform())
        .AddComponent<RectTransform>()
        .GetGameObject()
        .AddComponent<Text>()
        .SetText("7");
    Canvas& empty = Panel("Empty", {0, 0, 8});
    (void)empty;
    Step();
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(Canvases().RootCanvases().size(), 1u);
    EXPECT_EQ(Canvases().RootCanvases()[0], &screen);
    EXPECT_EQ(Canvases().WorldCanvases().size(), 2u);

    std::vector<CanvasDrawItem> onScreen;
    Canvases().BuildDrawList(onScreen);
    ASSERT_EQ(onScreen.size(), 1u);
    EXPECT_EQ(onScreen[0].graphic->GetGameObject().Name(), "OnScreen");

    std::vector<CanvasDrawItem> items;
    std::vector<WorldCanvasSpan> spans;
    Canvases().BuildWorldDrawList(items, spans);
    ASSERT_EQ(spans.size(), 1u) << "a panel with nothing to draw has no span";
    EXPECT_EQ(spans[0].canvas, &a);
    // Both graphics of panel A fall into one span; the count must hold before items[0] and
    // items[1] are read.
    ASSERT_EQ(spans[0].count, 2);
    EXPECT_EQ(items[0].kind, CanvasDrawKind::Image);
    EXPECT_EQ(items[1].kind, CanvasDrawKind::Text);
    // World matrices: the image's centre is the panel's position.
    Vec4 centre = items[0].localToScreen * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(centre.z, 5, 1e-5f);

    a.GetGameObject().SetActive(false);
    Step();
    // The vectors still hold the first result, so an empty span list also shows that the call
    // replaces old contents rather than appending.
    Canvases().BuildWorldDrawList(items, spans);
    EXPECT_TRUE(spans.empty());
}

TEST_F(WorldCanvasTest, PointersNeverHitAWorldPanel) {
    // Placed where its numbers, read as pixels, would cover the touch.
    Canvas& panel = Panel("Panel", {540, 960, 0});
    // At scale 1 a canvas unit equals a world unit, so with a centred pivot Target spans x 440 to
    // 640 and y 910 to 1010, around the tested point.
    panel.GetTransform().SetLocalScale(Vec3(1));
    MakeBox("Target", panel, {0, 0}, {200, 100});
    Step();
    EXPECT_FALSE(Canvases().Raycast({540, 960}));
}

TEST_F(WorldCanvasTest, SwitchingBackToScreenSpaceCoversTheScreenAgain) {
    Canvas& canvas = Panel("Panel", {0, 0, 5});
    // Lays the panel out in world mode first, so the switch must replace a 200 x 100 root that is
    // already in place.
    Step();
    canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    Step();
    EXPECT_EQ(Canvases().RootCanvases().size(), 1u);
    EXPECT_TRUE(Canvases().WorldCanvases().empty());
    Rect root = canvas.GetRectTransform().GetRect();
    // Taken from the canvas itself, since the scaler decides how many canvas units the screen
    // measures.
    Vec2 expected = canvas.CanvasSize();
    EXPECT_FLOAT_EQ(root.width, expected.x);
    EXPECT_FLOAT_EQ(root.height, expected.y);
}

} // namespace
