#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// Sprites of our own: "Frame" is 4 x 4, a one-pixel red border round a green middle; "Halves" is
// 2 x 2, green on the left and blue on the right. A canvas without a scaler: a unit is a pixel.
class SlicedTiledImageTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dataDir.File("content/sprites"));
        std::vector<unsigned char> frame;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool edge = x == 0 || y == 0 || x == 3 || y == 3;
                frame.insert(frame.end(), {static_cast<unsigned char>(edge ? 255 : 0),
                                           static_cast<unsigned char>(edge ? 0 : 255), 0, 255});
            }
        WritePng(dataDir.File("content/sprites/Frame.png"), 4, 4, frame);
        std::vector<unsigned char> halves = {0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 0, 255, 255};
        WritePng(dataDir.File("content/sprites/Halves.png"), 2, 2, halves);
        RestartEngine(dataDir.File("content"));
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        canvas = &Make("Canvas").AddComponent<Canvas>();
    }
    Image& Box(const char* sprite, ImageType type, Vec2 position, Vec2 size) {
        GameObject& go = Make(sprite, &canvas->GetTransform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        Image& image = go.AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetType(type);
        return image;
    }
    // Colour at (x, y) counted from the bottom-left: 'r', 'g', 'b' or '?'.
    char Colour(int x, int y) const {
        Pixel p = At(x, height - 1 - y);
        if (p.r > 230 && p.g < 25 && p.b < 25) return 'r';
        if (p.g > 230 && p.r < 25 && p.b < 25) return 'g';
        if (p.b > 230 && p.r < 25 && p.g < 25) return 'b';
        return '?';
    }
    Canvas* canvas = nullptr;
};

TEST_F(SlicedTiledImageTest, SlicedKeepsItsBorderAndStretchesTheMiddle) {
    // A one-pixel border at a tenth of a pixel per unit: ten units wide on a 100 x 80 box.
    Image& image = Box("Frame", ImageType::Sliced, {40, 100}, {100, 80});
    image.SetBorder({1, 1, 1, 1});
    image.SetPixelsPerUnit(0.1f);
    Frames(1);
    EXPECT_EQ(Colour(40 + 4, 100 + 40), 'r') << "left border";
    EXPECT_EQ(Colour(40 + 96, 100 + 40), 'r') << "right border";
    EXPECT_EQ(Colour(40 + 50, 100 + 4), 'r') << "bottom border";
    EXPECT_EQ(Colour(40 + 50, 100 + 76), 'r') << "top border";
    EXPECT_EQ(Colour(40 + 50, 100 + 40), 'g') << "the stretched middle";

    image.SetFillCenter(false);
    Frames(1);
    EXPECT_NE(Colour(40 + 50, 100 + 40), 'g');
    EXPECT_EQ(Colour(40 + 4, 100 + 40), 'r');
}

TEST_F(SlicedTiledImageTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
    // Tiles 40 units wide (2 pixels at a twentieth of a pixel per unit) across 100 units.
    Image& image = Box("Halves", ImageType::Tiled, {20, 60}, {100, 40});
    image.SetPixelsPerUnit(0.05f);
    Frames(1);
    std::string row;
    for (int x : {10, 30, 50, 70, 90}) row += Colour(20 + x, 60 + 20);
    EXPECT_EQ(row, "gbgbg");
}

} // namespace
