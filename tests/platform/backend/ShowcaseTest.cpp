/*
 * Draws the showcase scene offscreen and checks the picture itself: sky and track colours, title
 * text, repeatability, a reduced render scale and the grouping of draw calls. SetUp loads the
 * scene and runs a fixed number of frames, after which the tests read the shared `pixels`, `width`
 * and `height`. Expected colours are worked out from the scene's own materials, light and
 * settings, so the checks follow the scene when its colours change. Two tests keep a copy of the
 * first picture, stop the backend, restart the engine, start a new backend and compare the second
 * picture with the copy.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// The showcase scene drawn offscreen at a quarter of the default window.
class ShowcaseTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        // The size goes into `options` before the base SetUp runs, so the base sees it. The tests
        // that start a second backend pass the same `options` again and so get a picture of the
        // same size.
        options.screenWidth = 270;
        options.screenHeight = 480;
        OffscreenTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // scene would still be loaded here.
        if (IsSkipped()) return;
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Showcase"));
        Frames(frames);
    }
    // The restarting tests run the same count, so both pictures they compare are equally many
    // frames into the scene.
    static constexpr int frames = 12;
    // Compares channel by channel with the tolerance included, and ignores alpha: with a tolerance
    // of 3, an expected 103 accepts 100 to 106.
    static bool Near(Pixel p, Color c, int tolerance) {
        return std::abs(p.r - Testing::Byte(c.r)) <= tolerance &&
               std::abs(p.g - Testing::Byte(c.g)) <= tolerance &&
               std::abs(p.b - Testing::Byte(c.b)) <= tolerance;
    }
};

TEST_F(ShowcaseTest, IsAPictureWithSkyAtTheTop) {
    std::set<std::uint32_t> colours;
    // Four bytes make a pixel. Red, green and blue are packed into one number as the set's key and
    // alpha is skipped, so a flat fill would count as a single colour.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    EXPECT_GT(colours.size(), 200u);
    const Material* sky = RenderSettings::Current().skyboxMaterial.Get();
    ASSERT_NE(sky, nullptr);
    // The camera looks down a little, so the top row shows the sky part of the way from the
    // horizon's colour to the zenith's.
    Pixel top = At(width / 2, 0);
    const Color horizon = sky->GetColor("_HorizonColor");
    // Either end may be the brighter one in a given channel, hence the min and max. Ends of 200
    // and 120 accept 117 to 203.
    auto between = [](int v, float a, float b) {
        return v >= std::min(Testing::Byte(a), Testing::Byte(b)) - 3 &&
               v <= std::max(Testing::Byte(a), Testing::Byte(b)) + 3;
    };
    EXPECT_TRUE(between(top.r, horizon.r, sky->color.r) && between(top.g, horizon.g, sky->color.g) &&
                between(top.b, horizon.b, sky->color.b))
        << top.r << " " << top.g << " " << top.b;
    // The range check above also accepts the horizon's own colour, so a sky filled with that one
    // colour would pass without this line.
    EXPECT_FALSE(Near(top, horizon, 3)) << "the top row is above the horizon";
}

TEST_F(ShowcaseTest, TrackLiesUnderTheCameraCentreLine) {
    GameObject* track = GetEngine().Find("Track");
    ASSERT_NE(track, nullptr);
    const Material* m = track->GetComponent<MeshRenderer>()->DisplayedMaterial(0);
    GameObject* sun = GetEngine().Find("Sun");
    ASSERT_NE(sun, nullptr);
    const Light& light = *sun->GetComponent<Light>();
    // A surface facing up in full light: base x (light + ambient from above).
    Color ambient = RenderSettings::Current().ambientSkyColor;
    // Worked per channel: base 0.5, light 0.8 at intensity 1 and ambient 0.2 give 0.5 x 0.8 + 0.5
    // x 0.2 = 0.5.
    Color lit = m->color * (light.color * light.intensity);
    Color expected(lit.r + m->color.r * ambient.r, lit.g + m->color.g * ambient.g,
                   lit.b + m->color.b * ambient.b);
    // Two rows near the bottom edge, since rows count from the top: a height of 480 gives rows 477
    // and 468.
    for (int y : {height - 3, height - 12}) {
        Pixel p = At(width / 2, y);
        EXPECT_TRUE(Near(p, expected, 6)) << "row " << y << ": " << p.r << " " << p.g << " " << p.b;
    }
}

TEST_F(ShowcaseTest, TitleTextIsDrawnInsideItsRectangle) {
    std::vector<CanvasDrawItem> items;
    GetEngine().Get<CanvasSystem>().BuildDrawList(items);
    const CanvasDrawItem* title = nullptr;
    // `title` points into `items`, so the list must stay alive and unchanged while the title is
    // used.
    for (const CanvasDrawItem& item : items)
        if (item.kind == CanvasDrawKind::Text && item.text == "GRAVIK") title = &item;
    ASSERT_NE(title, nullptr);
    // Corners are bottom-left-origin pixels; rows here count from the top.
    float x0 = title->corners[0].x, x1 = title->corners[2].x;
    // Flipping the axis makes the upper corner the smaller row: at height 480, a top edge at 400
    // becomes row 80.
    float y0 = static_cast<float>(height) - title->corners[2].y,
          y1 = static_cast<float>(height) - title->corners[0].y;
    // Counts near-white pixels between two rows across the title's width. The bounds are clamped
    // to the picture, so a rectangle reaching past the edge reads no pixel outside it.
    auto whiteIn = [&](float top, float bottom) {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(top)); y < std::min(height, static_cast<int>(bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(width, static_cast<int>(x1)); ++x)
                if (Near(At(x, y), Color::White(), 12)) ++count;
        return count;
    };
    int inside = whiteIn(y0, y1);
    // Glyphs cover only part of their rectangle, so three percent is enough: 200 x 40 is 8000
    // pixels and needs more than 240 white ones.
    EXPECT_GT(inside, static_cast<int>((x1 - x0) * (y1 - y0) * 0.03f));
    // Just below the title there is no white text.
    EXPECT_LT(whiteIn(y1 + (y1 - y0), y1 + 2 * (y1 - y0)), inside / 10);
}

TEST_F(ShowcaseTest, SameSceneDrawsTheSamePixelsTwice) {
    // A copy, because the frames drawn after the restart replace `pixels`.
    std::vector<unsigned char> first = pixels;
    // The backend is stopped with the engine it was started on, so this has to come before
    // RestartEngine.
    backend->Stop(GetEngine());
    backend.reset();
    RestartEngine();
    backend = std::make_unique<SdlBackend>(true);
    ASSERT_TRUE(backend->Start(GetEngine(), options));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Showcase"));
    Frames(frames);
    ASSERT_EQ(pixels.size(), first.size());
    // An exact match with no tolerance, alpha included.
    EXPECT_TRUE(pixels == first);
}

// A weak GPU draws the world into a buffer at half the screen's size; the interface stays sharp.
TEST_F(ShowcaseTest, AtHalfTheRenderScaleTheWorldIsDrawnSmallerAndTheTitleStaysAsSharp) {
    // The starting point for the halves checked below: at the scale set up by the fixture the
    // world is as wide as the screen.
    EXPECT_EQ(GetEngine().Get<RenderSystem>().WorldWidth(), width);
    const std::vector<unsigned char> full = pixels;
    const int fullWidth = width, fullHeight = height;
    std::vector<CanvasDrawItem> items;
    GetEngine().Get<CanvasSystem>().BuildDrawList(items);
    const CanvasDrawItem* title = nullptr;
    for (const CanvasDrawItem& item : items)
        if (item.kind == CanvasDrawKind::Text && item.text == "GRAVIK") title = &item;
    ASSERT_NE(title, nullptr);
    const int x0 = static_cast<int>(title->corners[0].x), x1 = static_cast<int>(title->corners[2].x);
    const int y0 = height - static_cast<int>(title->corners[2].y),
              y1 = height - static_cast<int>(title->corners[0].y);

    backend->Stop(GetEngine());
    backend.reset();
    RestartEngine();
    // Start receives `options`, so the scale has to be set before the new backend starts.
    options.renderScale = 0.5f;
    backend = std::make_unique<SdlBackend>(true);
    ASSERT_TRUE(backend->Start(GetEngine(), options));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Showcase"));
    Frames(frames);
    const RenderSystem& renderer = GetEngine().Get<RenderSystem>();
    EXPECT_EQ(renderer.WorldWidth(), fullWidth / 2);
    EXPECT_EQ(renderer.WorldHeight(), fullHeight / 2);
    EXPECT_FALSE(renderer.Scale().Multisampled());
    // The title's rectangle and `fullAt` use coordinates of the first picture, which fit the
    // second only if both sizes agree.
    ASSERT_EQ(width, fullWidth);
    ASSERT_EQ(height, fullHeight);
    ASSERT_EQ(pixels.size(), full.size());
    // Guards against a scale that is reported but has no effect on the picture.
    EXPECT_FALSE(pixels == full) << "the world looks exactly as at full resolution";
    // Broad surfaces keep their colour when stretched.
    auto fullAt = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return Pixel{full[i], full[i + 1], full[i + 2], full[i + 3]};
    };
    for (int y : {height - 3, height - 12}) {
        Pixel a = At(width / 2, y), b = fullAt(width / 2, y);
        // The limit is on the sum of the three channels, so 3 + 3 + 3 passes and so does 9 + 0 +
        // 0.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 9) << "row " << y;
    }
    // The title's glyphs are drawn at the screen's resolution: the same pixels are white.
    int white = 0, kept = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (Near(fullAt(x, y), Color::White(), 12)) {
                ++white;
                kept += Near(At(x, y), Color::White(), 12) ? 1 : 0;
            }
    // With no white pixels at all the next check would read 0 >= 0 and pass without proving
    // anything.
    ASSERT_GT(white, 20);
    // Integer arithmetic: of 200 white pixels at least 190 must still be white.
    EXPECT_GE(kept, white * 95 / 100) << kept << " of " << white;
}

TEST_F(ShowcaseTest, IdenticalMeshesAreDrawnTogether) {
    const RenderStats& stats = GetEngine().Get<RenderSystem>().Stats();
    // More than 216 instances in at most 30 calls is over seven a call on average, out of reach if
    // each mesh had a call of its own.
    EXPECT_GT(stats.instances, 36 * 6);
    EXPECT_LE(stats.drawCalls, 30);
}

} // namespace
