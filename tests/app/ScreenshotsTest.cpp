// The pictures in docs/ are the app's own screenshots: the staged fight (particles, life counters,
// an ally's bubble) is drawn again here on the software rasteriser, and both the fresh frame and
// the committed pictures must show the expected colours where those things are; the intro, the
// win and fail screens and the in-place transition are checked in their committed pictures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

constexpr int shotWidth = 540, shotHeight = 960;
constexpr int fightFrames = 40;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    /// Pixels for which `test` holds in the box of half sides `hx`, `hy` around (x, y).
    int Count(int x, int y, int hx, int hy, const std::function<bool(Pixel)>& test) const {
        int n = 0;
        for (int yy = y - hy; yy <= y + hy; ++yy)
            for (int xx = x - hx; xx <= x + hx; ++xx) n += test(At(xx, yy)) ? 1 : 0;
        return n;
    }
    int DistinctColours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        return static_cast<int>(seen.size());
    }
};

bool White(Picture::Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool BubbleRed(Picture::Pixel p) {
    return std::abs(p.r - 237) < 20 && std::abs(p.g - 56) < 25 && std::abs(p.b - 51) < 25;
}
bool CounterPlate(Picture::Pixel p) {
    return p.r < 90 && p.g < 90 && p.b < 100;
}
bool Flash(Picture::Pixel p) {
    return p.r > 200 && p.g > 120 && p.b < p.r;
}

// Where world points land on the picture, as the scene's camera sees them.
struct Projector {
    Mat4 viewProj{1};
    Vec3 right{1, 0, 0};
    Vec2 Pixel(Vec3 world) const {
        Vec4 clip = viewProj * Vec4(world, 1);
        Vec2 ndc = Vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * shotWidth, (0.5f - ndc.y * 0.5f) * shotHeight};
    }
    /// Pixels per world unit across the view at `world`.
    float Scale(Vec3 world) const { return glm::length(Pixel(world + right) - Pixel(world)); }
};

// What the staged fight holds (content/scenes/ShowcaseFight.scene.json).
const Vec3 counterOfLife2{0.2f, 2.25f, 13};
const Vec3 allyBubble{3.4f, 2.6f, 7};
const Vec3 flashes[] = {{-0.9f, 0.82f, 0.75f},  {0.3f, 0.82f, 1.15f},  {1.5f, 0.82f, 0.75f},
                        {-0.3f, 0.82f, -0.45f}, {0.9f, 0.82f, -0.45f}, {-1.5f, 0.82f, -0.65f},
                        {2.1f, 0.82f, -0.65f},  {0.3f, 0.82f, -1.65f}};

void ExpectFight(const Picture& shot, const Projector& camera, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(shot.width, shotWidth);
    ASSERT_EQ(shot.height, shotHeight);
    EXPECT_GT(shot.DistinctColours(), 500) << "a picture, not a flat colour";

    // The counter: a dark plate with a white number in its middle.
    Vec2 c = camera.Pixel(counterOfLife2);
    int unit = static_cast<int>(camera.Scale(counterOfLife2));
    ASSERT_GT(unit, 4);
    EXPECT_GT(
        shot.Count(static_cast<int>(c.x) - unit * 45 / 100, static_cast<int>(c.y), 1, unit / 5, CounterPlate),
        unit / 5)
        << "the plate left of the number";
    EXPECT_GT(shot.Count(static_cast<int>(c.x), static_cast<int>(c.y), unit / 4, unit / 4, White), 3)
        << "the number";

    // The bubble: red around a white "Help".
    Vec2 b = camera.Pixel(allyBubble);
    int bubbleUnit = static_cast<int>(camera.Scale(allyBubble));
    int hx = bubbleUnit * 7 / 10, hy = bubbleUnit * 35 / 100;
    int box = (2 * hx + 1) * (2 * hy + 1);
    EXPECT_GT(shot.Count(static_cast<int>(b.x), static_cast<int>(b.y), hx, hy, BubbleRed), box / 3);
    EXPECT_GT(shot.Count(static_cast<int>(b.x), static_cast<int>(b.y), hx, hy, White), box / 40);

    // The muzzle flashes: warm light added over the guns.
    int lit = 0;
    for (const Vec3& f : flashes) {
        Vec2 p = camera.Pixel(f);
        int r = static_cast<int>(camera.Scale(f) * 0.3f);
        lit += shot.Count(static_cast<int>(p.x), static_cast<int>(p.y), r, r, Flash);
    }
    EXPECT_GT(lit, 20);
}

class ScreenshotsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        if (!SdlBackend::OffscreenAvailable()) GTEST_SKIP() << "no offscreen GL here";
        AppOptions options;
        options.screenWidth = shotWidth;
        options.screenHeight = shotHeight;
        backend = std::make_unique<SdlBackend>(true);
        ASSERT_TRUE(backend->Start(GetEngine(), options));
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    }
    void TearDown() override {
        if (backend) backend->Stop(GetEngine());
        backend.reset();
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            backend->PollEvents(GetEngine());
            GetEngine().Frame(backend->FrameDelta());
            backend->EndFrame(GetEngine());
        }
    }
    Projector Camera() {
        ViewSetup view =
            GetEngine().Get<RenderSystem>().ResolveView(static_cast<float>(shotWidth) / shotHeight);
        const Mat4& v = view.view;
        return {view.projection * v, Vec3(v[0][0], v[1][0], v[2][0])};
    }
    static Picture Docs(const std::string& name) {
        Picture p;
        EXPECT_TRUE(ReadImage(std::string(GRAVIK_SOURCE_DIR) + "/docs/" + name, p.width, p.height, p.rgba))
            << name;
        return p;
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(ScreenshotsTest, FightShowsCountersTheBubbleAndTheFlashes) {
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("ShowcaseFight"));
    Frames(fightFrames);
    Picture live;
    ASSERT_TRUE(GetEngine().Get<RenderSystem>().ReadPixels(live.width, live.height, live.rgba));
    ExpectFight(live, Camera(), "drawn now");
    ExpectFight(Docs("fight.png"), Camera(), "docs/fight.png");
}

// docs/bubble.png: Level01 played with its winning script, frame 595 at 1080 x 1920 (too long a run
// to draw again here): allies waiting at the top of the screen, each under a red bubble saying
// "Help".
TEST(RunScreenshotTest, AlliesCallForHelpInRedBubbles) {
    Picture shot;
    ASSERT_TRUE(
        ReadImage(std::string(GRAVIK_SOURCE_DIR) + "/docs/bubble.png", shot.width, shot.height, shot.rgba));
    int red = 0, left = shot.width, right = 0, top = shot.height, bottom = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (BubbleRed(shot.At(x, y))) {
                ++red;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(red, 4000) << "several bubbles";
    ASSERT_GT(right, left);
    EXPECT_LT(bottom, shot.height / 4) << "over the allies, ahead of the crowd";
    int cx = (left + right) / 2, cy = (top + bottom) / 2;
    EXPECT_GT(shot.Count(cx, cy, (right - left) / 2, (bottom - top) / 2, White), 200) << "their white text";
}

// The other pictures of docs/ and the README, made by the app with --screenshot (the commands are
// in the README) and too long a run each to draw again here: each must show what it is named after.
struct DocsPicture {
    const char* name;
    const char* file;
    std::function<void(const Picture&)> check;
};
void PrintTo(const DocsPicture& p, std::ostream* os) {
    *os << p.file;
}

bool Light(Picture::Pixel p) {
    return p.r > 190 && p.g > 190 && p.b > 170;
}
bool BannerDark(Picture::Pixel p) {
    return p.r < 60 && p.g < 60 && p.b < 60;
}
bool RingOrange(Picture::Pixel p) {
    return p.r > 230 && p.g > 130 && p.g < 190 && p.b < 90;
}
bool TitleYellow(Picture::Pixel p) {
    return p.r > 230 && p.g > 180 && p.g < 230 && p.b < 110;
}
bool TitleRed(Picture::Pixel p) {
    return p.r > 200 && p.g < 110 && p.b < 110;
}

/// Rows (top to bottom) in which at least `least` pixels of the middle half pass `test`.
std::vector<int> Rows(const Picture& shot, const std::function<bool(Picture::Pixel)>& test, int least) {
    std::vector<int> rows;
    for (int y = 0; y < shot.height; ++y) {
        int n = 0;
        for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) n += test(shot.At(x, y)) ? 1 : 0;
        if (n >= least) rows.push_back(y);
    }
    return rows;
}

void CheckIntroAboveTheBanner(const Picture& shot) {
    // 540 x 960 at 220 dpi with the stand-in banner up: 69 dark rows (50 dp) at the bottom, and
    // every line of the intro's text above them.
    const int banner = 69;
    EXPECT_GT(
        shot.Count(shot.width / 2, shot.height - banner / 2, shot.width / 2 - 1, banner / 2 - 10, BannerDark),
        shot.width * (banner - 20) * 8 / 10)
        << "the banner";
    std::vector<int> text = Rows(shot, Light, 6);
    const auto above =
        std::count_if(text.begin(), text.end(), [&](int y) { return y < shot.height - banner; });
    EXPECT_GT(above, 60) << "the prompt and its hint";
    // Nothing light where the banner's top edge is: no line of the intro cut by it.
    EXPECT_EQ(
        std::count_if(text.begin(), text.end(),
                      [&](int y) { return y >= shot.height - banner - 8 && y < shot.height - banner + 8; }),
        0);
}

void CheckWin(const Picture& shot) {
    std::vector<int> ring = Rows(shot, RingOrange, 40);
    ASSERT_GT(ring.size(), static_cast<std::size_t>(shot.height / 10)) << "the multiplier's ring";
    const int ringTop = ring.front(), ringMiddle = (ring.front() + ring.back()) / 2;
    EXPECT_GT(shot.Count(shot.width / 2, ringMiddle, shot.width / 12, shot.height / 40, White), 100)
        << "the multiplier in the ring";
    std::vector<int> title = Rows(shot, TitleYellow, 30);
    ASSERT_FALSE(title.empty()) << "COMPLETE!";
    EXPECT_LT(title.back(), ringTop) << "the title above the ring";
}

void CheckFail(const Picture& shot) {
    std::vector<int> title = Rows(shot, TitleRed, 30);
    ASSERT_GT(title.size(), static_cast<std::size_t>(shot.height / 40)) << "FAILED in red";
    std::vector<int> light = Rows(shot, White, 20);
    const auto below = std::count_if(light.begin(), light.end(), [&](int y) { return y > title.back(); });
    EXPECT_GT(below, shot.height / 40) << "the hint and TRY AGAIN under the title";
    // The screen is dimmed in red over the game.
    long long r = 0, g = 0;
    for (int y = 0; y < shot.height; y += 8)
        for (int x = 0; x < shot.width; x += 8) {
            r += shot.At(x, y).r;
            g += shot.At(x, y).g;
        }
    EXPECT_GT(r, g);
}

bool TrackPurple(Picture::Pixel p) {
    return p.b > p.g + 40 && p.r > p.g + 30;
}
bool GroundGreen(Picture::Pixel p) {
    return p.g > p.r + 30 && p.g > p.b + 30;
}

void CheckTransition(const Picture& shot) {
    // Half-way through the flight both levels stand on screen: the new level's track ahead, then
    // the old level's goal and ground, then the end of the old level's track at the bottom.
    EXPECT_GT(shot.DistinctColours(), 500) << "a picture, not a flat colour";
    std::vector<int> track = Rows(shot, TrackPurple, 30);
    ASSERT_FALSE(track.empty());
    std::vector<std::pair<int, int>> runs;
    for (int y : track) {
        if (runs.empty() || y > runs.back().second + 3)
            runs.push_back({y, y});
        else
            runs.back().second = y;
    }
    std::erase_if(runs, [](const std::pair<int, int>& r) { return r.second - r.first < 15; });
    ASSERT_GE(runs.size(), 2u) << "two stretches of track, one per level";
    const int gapTop = runs[0].second, gapBottom = runs[1].first;
    EXPECT_GT(gapBottom - gapTop, shot.height / 20) << "ground between the two levels' tracks";
    EXPECT_GT(shot.Count(shot.width / 2, (gapTop + gapBottom) / 2, shot.width / 4,
                         (gapBottom - gapTop) / 2 - 1, GroundGreen),
              shot.width / 2 * (gapBottom - gapTop) / 2)
        << "green ground and the goal between them";
}

class DocsPictureTest : public ::testing::TestWithParam<DocsPicture> {};

TEST_P(DocsPictureTest, ShowsWhatItIsNamedAfter) {
    Picture shot;
    ASSERT_TRUE(ReadImage(std::string(GRAVIK_SOURCE_DIR) + "/docs/" + GetParam().file, shot.width,
                          shot.height, shot.rgba))
        << GetParam().file;
    EXPECT_GT(shot.DistinctColours(), 300) << "a picture, not a flat colour";
    GetParam().check(shot);
}

INSTANTIATE_TEST_SUITE_P(
    Docs, DocsPictureTest,
    ::testing::Values(DocsPicture{"IntroAboveTheBanner", "intro.png", CheckIntroAboveTheBanner},
                      DocsPicture{"WinScreen", "win.png", CheckWin},
                      DocsPicture{"FailScreen", "fail.png", CheckFail},
                      DocsPicture{"TransitionHalfWay", "transition.png", CheckTransition}),
    [](const ::testing::TestParamInfo<DocsPicture>& picture) { return std::string(picture.param.name); });

} // namespace
