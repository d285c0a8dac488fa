// Every game screen laid out on four screen shapes (a small phone, a phone, a tall phone and a
// tablet) with the stand-in banner up: each line of text fits on the screen, stays above the
// banner, and no two lines overlap. The back key's pause screen over each of them reads clearly:
// its lines sit on an opaque band that hides whatever the screen has under them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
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
                         public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {
protected:
    /// Loads the screen's preview scene on the shape with the stand-in's banner up; the banner's
    /// height in pixels.
    float Open() {
        const auto& [screen, shape] = GetParam();
        GetEngine().ScreenData().Set(shape.width, shape.height, shape.dpi);
        NimbKit::AutoCreatedServices::Ensure<NimbTime>();
        EXPECT_TRUE(GetEngine().Scenes().LoadScene(std::string("scenes/screens/") + screen + ".scene.json"));
        // The 50 dp banner of the stand-in, for this screen's density.
        const float banner = std::nearbyint(50.0f * shape.dpi / 160.0f);
        BrelkTools::Menus::Utils::SafeArea::AdsHeightChanged(banner);
        Step(3);
        return banner;
    }
    /// The ink of every line of text shown (under `under` alone when given), each checked to fit
    /// its box.
    std::vector<Ink> Inks(const GameObject* under = nullptr) {
        std::vector<Text*> texts;
        GetEngine().FindObjectsOfType(texts);
        std::vector<Ink> inks;
        const Font& font = Font::Default();
        EXPECT_TRUE(font.Loaded());
        for (Text* t : texts) {
            const std::string& name = t->GetGameObject().Name();
            // A soft dark copy sits under each title, a few pixels off, on purpose.
            if (t->GetText().empty() || name.ends_with(" Shadow")) continue;
            if (under && !t->GetGameObject().GetTransform().IsChildOf(under->GetTransform())) continue;
            auto* rect = t->GetGameObject().GetComponent<RectTransform>();
            EXPECT_NE(rect, nullptr) << name;
            if (!rect) continue;
            Vec3 c[4];
            rect->GetWorldCorners(c);
            const float boxWidth = c[2].x - c[0].x;
            const float scale = rect->GetRect().width > 0 ? boxWidth / rect->GetRect().width : 1.0f;
            const float ink = font.LineWidth(t->GetText(), t->FontSize()) * scale;
            const float height = t->FontSize() * scale;
            const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
            inks.push_back(
                {name, t->GetText(), cx - ink / 2, cx + ink / 2, cy - height / 2, cy + height / 2});
            EXPECT_LE(ink, boxWidth + 1) << name << " \"" << t->GetText() << "\" is wider than its box";
        }
        return inks;
    }
};

TEST_P(ScreenShapesTest, EveryLineFitsOnTheScreenAboveTheBannerWithoutOverlapping) {
    const Shape& shape = std::get<1>(GetParam());
    const float banner = Open();
    std::vector<Ink> inks = Inks();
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

// The pause screen laid over the screen, as the back key shows it: its dim darkens the screen
// well down, and each of its lines fits, stays above the banner and sits whole on its opaque band.
TEST_P(ScreenShapesTest, ThePauseReadsOverTheScreen) {
    const Shape& shape = std::get<1>(GetParam());
    const float banner = Open();
    GameObject* canvas = GetEngine().Find("Interface");
    ASSERT_NE(canvas, nullptr);
    GameObject* prefab = GetEngine().Assets().LoadPrefab("prefabs/ui/Pause.prefab.json");
    ASSERT_NE(prefab, nullptr);
    GameObject& pause = Instantiate(*prefab, &canvas->GetTransform());
    pause.SetActive(true);
    Step(2);
    ASSERT_GE(pause.GetComponent<Image>()->GetColor().a, 0.8f)
        << "the dim leaves the screen under it too bright";
    Transform* bandTransform = pause.GetTransform().Find("Band");
    ASSERT_NE(bandTransform, nullptr);
    GameObject& band = bandTransform->GetGameObject();
    EXPECT_EQ(band.GetComponent<Image>()->GetColor().a, 1.0f);
    Vec3 b[4];
    band.GetComponent<RectTransform>()->GetWorldCorners(b);
    const std::vector<Ink> inks = Inks(&pause);
    ASSERT_EQ(inks.size(), 2u) << "the pause screen has its title and its hint";
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (const Ink& i : inks) {
        EXPECT_GE(i.left, 0) << i.name << " runs off the left edge";
        EXPECT_LE(i.right, w) << i.name << " runs off the right edge";
        EXPECT_LE(i.top, h) << i.name << " runs off the top";
        EXPECT_GE(i.bottom, banner) << i.name << " is under the banner";
        EXPECT_TRUE(i.left >= b[0].x && i.right <= b[2].x && i.bottom >= b[0].y && i.top <= b[2].y)
            << i.name << " \"" << i.text << "\" leaves the band, over the screen's own texts";
    }
    const Ink &p = inks[0], &q = inks[1];
    EXPECT_FALSE(p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top)
        << "the pause's lines overlap";
    // The band is drawn above every screen's text: it comes after the screen in the canvas.
    EXPECT_EQ(pause.GetTransform().GetSiblingIndex(), canvas->GetTransform().ChildCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesTest,
                         ::testing::Combine(::testing::ValuesIn(screens), ::testing::ValuesIn(shapes)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

} // namespace
