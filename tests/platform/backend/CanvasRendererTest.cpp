/*
 * Draws canvas images, shapes and text in an offscreen window and checks single pixels of the
 * result. The fixture writes its own sprite, restarts the engine on that content and only then
 * lets the base class start the backend, which is started on the engine current at that moment.
 * Tests place graphics with Box, run Frames, which also captures the pixels, and read them back
 * with Screen in canvas coordinates.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

const Color red(1, 0, 0, 1);

// A canvas without a scaler: one canvas unit is one pixel, origin at the bottom-left.
class CanvasRendererTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        // Content of our own: one 2 x 2 sprite, green on the left and blue on the right.
        std::filesystem::create_directories(dataDir.File("content/sprites"));
        // Two equal rows of RGBA pixels, each green then blue, so it does not matter which row
        // ends up on top.
        std::vector<unsigned char> sprite = {0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 0, 255, 255};
        WritePng(dataDir.File("content/sprites/Halves.png"), 2, 2, sprite);
        RestartEngine(dataDir.File("content"));
        OffscreenTest::SetUp();
        // A skip in the base set-up returns from that function only, so it is checked here before
        // anything is built.
        if (IsSkipped()) return;
        GameObject& root = Make("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }
    template <class G = Image>
    G& Box(const std::string& name, Vec2 position, Vec2 size, Component* parent = nullptr) {
        GameObject& go = Make(name, &(parent ? parent : static_cast<Component*>(canvas))->GetTransform());
        auto& rt = go.AddComponent<RectTransform>();
        // With anchors and pivot at the lower-left corner, the position is the offset from the
        // parent's corner and the size delta is the plain size.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go.AddComponent<G>();
    }
    // Pixel at (x, y) counted from the bottom-left, like the canvas.
    Pixel Screen(int x, int y) const { return At(x, height - 1 - y); }
    // Allows each colour channel to be 3 steps of 255 off and leaves alpha out.
    static bool IsColour(Pixel p, Color c) {
        return std::abs(p.r - Testing::Byte(c.r)) <= 3 && std::abs(p.g - Testing::Byte(c.g)) <= 3 &&
               std::abs(p.b - Testing::Byte(c.b)) <= 3;
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasRendererTest, PlainImageCoversExactlyItsRectangle) {
    // Covers x 20 to 80 and y 40 to 90. The probes sit a pixel or two inside or outside those
    // edges, so a small shift shows up.
    Box("Red", {20, 40}, {60, 50}).SetColor(red);
    Frames(1);
    EXPECT_TRUE(IsColour(Screen(21, 41), red));
    EXPECT_TRUE(IsColour(Screen(78, 88), red));
    EXPECT_FALSE(IsColour(Screen(18, 60), red));
    EXPECT_FALSE(IsColour(Screen(50, 92), red));
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    Vec2 filled, empty; ///< points inside the 100 x 100 box at (40, 100)
};

class CanvasFillTest : public CanvasRendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CanvasFillTest, HalfFilledImageDrawsHalf) {
    const FillCase& c = GetParam();
    Image& image = Box("Fill", {40, 100}, {100, 100});
    image.SetColor(red);
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(0.5f);
    Frames(1);
    // The points are relative to the box. For the fill from the left, {20, 50} is read at (60,
    // 150) and {80, 50} at (120, 150), each 30 pixels from the middle, where the fill ends.
    EXPECT_TRUE(IsColour(Screen(40 + static_cast<int>(c.filled.x), 100 + static_cast<int>(c.filled.y)), red));
    EXPECT_FALSE(IsColour(Screen(40 + static_cast<int>(c.empty.x), 100 + static_cast<int>(c.empty.y)), red));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, CanvasFillTest,
    ::testing::Values(FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, {20, 50}, {80, 50}},
                      FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, {80, 50}, {20, 50}},
                      FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, {50, 20}, {50, 80}},
                      // Clockwise from the bottom: the left half first.
                      FillCase{"Radial360FromBottom", FillMethod::Radial360, 0, {20, 50}, {80, 50}},
                      FillCase{"Radial360FromTop", FillMethod::Radial360, 2, {80, 50}, {20, 50}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CanvasRendererTest, CanvasGroupAlphaBlendsOverWhatIsBelow) {
    Box("Black", {0, 0}, {180, 320}).SetColor(Color::Black());
    GameObject& group = Make("Group", &canvas->GetTransform());
    auto& groupRect = group.AddComponent<RectTransform>();
    // The group stretches over the whole canvas, so its child's position still counts from the
    // canvas's lower-left corner.
    groupRect.SetAnchors({0, 0}, {1, 1});
    groupRect.SetPivot({0, 0});
    groupRect.SetSizeDelta({0, 0});
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Box("White", {10, 10}, {50, 50}, &group.GetTransform()).SetColor(Color::White());
    Frames(1);
    Pixel p = Screen(30, 30);
    // Half of white over black is 127.5, which rounds to 128.
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128, 3);
}

TEST_F(CanvasRendererTest, HigherSortingOrderDrawsOnTop) {
    GameObject& topRoot = Make("Top Canvas");
    Canvas& top = topRoot.AddComponent<Canvas>();
    top.SetSortingOrder(5);
    Box("Blue", {10, 10}, {50, 50}, &top).SetColor(Color(0, 0, 1, 1));
    // Red is made after blue, so blue ends on top by its canvas's sorting order and not by being
    // the newest.
    Box("Red", {10, 10}, {50, 50}).SetColor(red);
    Frames(1);
    EXPECT_TRUE(IsColour(Screen(30, 30), Color(0, 0, 1, 1)));
}

TEST_F(CanvasRendererTest, SpriteIsStretchedOverTheImage) {
    Box("Sprite", {20, 20}, {100, 60}).SetSprite("Halves");
    Frames(1);
    // The sprite's two columns spread over x 20 to 120. Both probes lie 5 pixels from an outer
    // edge, away from the middle where filtering could mix the colours.
    EXPECT_TRUE(IsColour(Screen(25, 50), Color(0, 1, 0, 1)));
    EXPECT_TRUE(IsColour(Screen(115, 50), Color(0, 0, 1, 1)));
}

TEST_F(CanvasRendererTest, MissingSpriteDrawsAPlainRectangleWithOneError) {
    Box("Missing", {20, 20}, {40, 40}).SetSprite("NoSuchSprite");
    Box("Again", {80, 20}, {40, 40}).SetSprite("NoSuchSprite");
    LogCapture log;
    // Two images ask for the same missing sprite over two frames, yet one error is logged.
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "sprite 'NoSuchSprite'"), 1);
    EXPECT_TRUE(IsColour(Screen(40, 40), Color::White()));
}

TEST_F(CanvasRendererTest, EllipseFillsItsMiddleButNotItsCorners) {
    auto& ellipse = Box<Ellipse>("Ellipse", {20, 20}, {100, 100});
    ellipse.SetFillColor(red);
    ellipse.SetOutlined(true);
    ellipse.SetOutlineColor(Color(0, 0, 1, 1));
    ellipse.SetOutlineWidth(6);
    Frames(1);
    EXPECT_TRUE(IsColour(Screen(70, 70), red));
    // The circle has its centre at (70, 70) and a radius of 50. This probe is 47 above the centre,
    // within the outline of width 6; (22, 22) is about 68 away and so outside.
    EXPECT_TRUE(IsColour(Screen(70, 117), Color(0, 0, 1, 1)));
    EXPECT_FALSE(IsColour(Screen(22, 22), red));
}

struct TextShadowCase {
    const char* name;
    Color text;
    bool shadowed;
};

class CanvasTextShadowTest : public CanvasRendererTest,
                             public ::testing::WithParamInterface<TextShadowCase> {};

TEST_P(CanvasTextShadowTest, LightTextCastsADarkShadowOverABrightGround) {
    Box("Fog", {0, 0}, {180, 320}).SetColor(Color(0.9f, 0.93f, 1, 1));
    Text& text = Box<Text>("Label", {0, 100}, {180, 120});
    text.SetText("HH");
    text.SetFontSize(90);
    text.SetColor(GetParam().text);
    Frames(1);
    int dark = 0;
    for (int y = 100; y < 220; ++y)
        for (int x = 0; x < 180; ++x) {
            Pixel p = Screen(x, y);
            // Neither the ground nor white or yellow letters are this dark, so in those cases the
            // pixels counted come from the shadow. Black letters count themselves, so their case
            // asks only for some dark pixels.
            if (p.r < 120 && p.g < 120 && p.b < 140) ++dark;
        }
    if (GetParam().shadowed)
        EXPECT_GT(dark, 50) << "a shadow edges the letters";
    else
        EXPECT_GT(dark, 0) << "dark letters draw as they are";
}

INSTANTIATE_TEST_SUITE_P(Colours, CanvasTextShadowTest,
                         ::testing::Values(TextShadowCase{"White", Color::White(), true},
                                           TextShadowCase{"Yellow", Color(1, 0.9f, 0.2f, 1), true},
                                           TextShadowCase{"Black", Color::Black(), false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
