// The run as a phone shows it, drawn on the software rasteriser: with the ad banner up, the crowd
// and what lies ahead of it are drawn above the banner, not under it. Every crowd member that a
// screen without a banner would show is shown above the banner, where the picture has its blue.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "design/Bot.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/rig/Camera.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelSceneDefault.h"
#include "services/Advertisement.h"
#include "services/BrelkSDK.h"
#include "support/EngineFixture.h"
#include "ui/SafeArea.h"

using namespace Platform;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;

namespace {

// A small picture keeps the software rasteriser quick; the 50 dp banner is 100 pixels at 320 dpi,
// a fifth of the height.
constexpr int width = 270, height = 480;

// The crowd's blue (shaded or lit), apart from the purple track and the green grass.
bool CrowdBlue(const unsigned char* p) {
    return p[2] > 150 && p[1] > p[0] + 40 && p[0] < 120;
}

class RunFramingTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        if (!SdlBackend::OffscreenAvailable()) GTEST_SKIP() << "no offscreen GL here";
        AppOptions options;
        options.screenWidth = width;
        options.screenHeight = height;
        options.dpi = 320;
        backend = std::make_unique<SdlBackend>(true);
        ASSERT_TRUE(backend->Start(GetEngine(), options));
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    }
    void TearDown() override {
        if (backend) backend->Stop(GetEngine());
        backend.reset();
    }
    void Frame() {
        backend->PollEvents(GetEngine());
        GetEngine().Frame(backend->FrameDelta());
        backend->EndFrame(GetEngine());
    }
    std::unique_ptr<SdlBackend> backend;
};

// Where a world point lands on the screen (pixels, rows from the top) through `projection`.
Vec2 ScreenPoint(const Mat4& projection, const Mat4& view, const Vec3& world) {
    Vec4 clip = projection * view * Vec4(world, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
}

TEST_F(RunFramingTest, WithTheBannerUpTheCrowdIsDrawnAboveIt) {
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    Gravik::Bot::Bot bot(GetEngine());
    int playFrames = 0, crowd = 0;
    // Into Level01 until the allies have made the crowd a long line down the screen.
    for (int frame = 0; frame < 60 * 40 && (playFrames < 60 * 3 || crowd < 12); ++frame) {
        Frame();
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        auto* ads = BrelkTools::PlimoManager::Advertisement::Instance();
        if (level && level->State() == LevelSceneBase::States::Play && ads && ads->IsBannerDisplayed()) {
            ++playFrames;
            crowd = level->PlayerController() ? level->PlayerController()->PlayerVisualCount() : 0;
        }
    }
    ASSERT_GE(crowd, 12) << "the crowd of Level01 after its first allies, with the banner up";
    const float banner = BrelkTools::Menus::Utils::SafeArea::AdsHeight();
    ASSERT_EQ(banner, 100);

    // Take the banner's picture away (the game still leaves room for it) to see what is under it.
    GameObject* background = Brelk::PlimoSDK::BrelkSDK::Advertisement()->BannerBackground();
    ASSERT_NE(background, nullptr);
    background->SetActive(false);
    Frame();
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(GetEngine().Get<RenderSystem>().ReadPixels(w, h, rgba));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    auto blueNear = [&](Vec2 at, int r) {
        int n = 0;
        for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
            for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    n += CrowdBlue(&rgba[(static_cast<std::size_t>(y) * w + x) * 4]) ? 1 : 0;
        return n;
    };

    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Mat4 view = camera->ViewMatrix();
    const float aspect = static_cast<float>(width) / height;
    const Mat4 framed = camera->ProjectionMatrix(aspect);
    const float bottom = camera->ScreenInsetBottom(), top = camera->ScreenInsetTop();
    camera->SetScreenInsets(0, 0);
    const Mat4 whole = camera->ProjectionMatrix(aspect);
    camera->SetScreenInsets(bottom, top);

    LevelSceneDefault* level = LevelSceneDefault::Instance();
    ASSERT_NE(level, nullptr);
    int seen = 0, shownAbove = 0;
    for (const auto& ref : level->PlayerController()->PlayerVisuals()) {
        const Gravik::Games::PlayerVisual* member = ref.Get();
        if (!member) continue;
        // Its chest, a little above its feet.
        const Vec3 at = member->GetTransform().Position() + Vec3(0, 0.8f, 0);
        const Vec2 bare = ScreenPoint(whole, view, at);
        if (bare.y < 0 || bare.y > height || bare.x < 0 || bare.x > width) continue;
        ++seen;
        const Vec2 shown = ScreenPoint(framed, view, at);
        EXPECT_LT(shown.y, height - banner) << "a member a bannerless screen shows at row " << bare.y
                                            << " is under the banner at row " << shown.y;
        if (shown.y < height - banner && blueNear(shown, 4) > 3) ++shownAbove;
    }
    EXPECT_GE(seen, 8) << "most of the crowd is on the screen";
    EXPECT_GE(shownAbove, seen * 3 / 4) << "the picture has them where they are projected";
}

} // namespace
