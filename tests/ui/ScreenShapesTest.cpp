// Every game screen laid out on four screen shapes (a small phone, a phone, a tall phone and a
// tablet) with the stand-in banner up: each line of text fits on the screen, stays above the
// banner, and no two lines overlap.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"
#include "ui/SafeArea.h"

using namespace Platform;

namespace {

struct Shape {
    const char* name;
    int width, height;
    float dpi;
};
constexpr Shape shapes[] = {{"Small540x960", 540, 960, 220},
                            {"Phone1080x1920", 1080, 1920, 440},
                            {"Tall1080x2400", 1080, 2400, 440},
                            {"Tablet1536x2048", 1536, 2048, 264}};
const char* const screens[] = {"IntroSimple", "Tuto", "InGame", "Win", "Fail", "TargetDestroyTuto"};

struct Ink {
    std::string name, text;
    float left, right, bottom, top;
};

class ScreenShapesTest : public Testing::EngineTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {};

TEST_P(ScreenShapesTest, EveryLineFitsOnTheScreenAboveTheBannerWithoutOverlapping) {
    const auto& [screen, shape] = GetParam();
    GetEngine().ScreenData().Set(shape.width, shape.height, shape.dpi);
    NimbKit::AutoCreatedServices::Ensure<NimbTime>();
    ASSERT_TRUE(GetEngine().Scenes().LoadScene(std::string("scenes/screens/") + screen + ".scene.json"));
    // The 50 dp banner of the stand-in, for this screen's density.
    const float banner = std::nearbyint(50.0f * shape.dpi / 160.0f);
    BrelkTools::Menus::Utils::SafeArea::AdsHeightChanged(banner);
    Step(3);

    std::vector<Text*> texts;
    GetEngine().FindObjectsOfType(texts);
    std::vector<Ink> inks;
    const Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    for (Text* t : texts) {
        const std::string& name = t->GetGameObject().Name();
        // A soft dark copy sits under each title, a few pixels off, on purpose.
        if (t->GetText().empty() || name.ends_with(" Shadow")) continue;
        auto* rect = t->GetGameObject().GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        Vec3 c[4];
        rect->GetWorldCorners(c);
        const float boxWidth = c[2].x - c[0].x;
        const float scale = rect->GetRect().width > 0 ? boxWidth / rect->GetRect().width : 1.0f;
        const float ink = font.LineWidth(t->GetText(), t->FontSize()) * scale;
        const float height = t->FontSize() * scale;
        const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
        inks.push_back({name, t->GetText(), cx - ink / 2, cx + ink / 2, cy - height / 2, cy + height / 2});
        EXPECT_LE(ink, boxWidth + 1) << name << " \"" << t->GetText() << "\" is wider than its box";
    }
    ASSERT_FALSE(inks.empty());
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (const Ink& i : inks) {
        EXPECT_GE(i.left, 0) << i.name << " \"" << i.text << "\" runs off the left edge";
        EXPECT_LE(i.right, w) << i.name << " \"" << i.text << "\" runs off the right edge";
        EXPECT_LE(i.top, h) << i.name << " \"" << i.text << "\" runs off the top";
        EXPECT_GE(i.bottom, banner) << i.name << " \"" << i.text << "\" is under the banner";
    }
    for (std::size_t a = 0; a < inks.size(); ++a)
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            const Ink &p = inks[a], &q = inks[b];
            const bool overlap = p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top;
            EXPECT_FALSE(overlap) << p.name << " \"" << p.text << "\" overlaps " << q.name << " \"" << q.text
                                  << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesTest,
                         ::testing::Combine(::testing::ValuesIn(screens), ::testing::ValuesIn(shapes)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

} // namespace
