// The demo scenes with an interface, laid out on the four screen shapes the game's screens are
// checked on: each line of text and each graphic (buttons, the fight's gauge and bars) lies whole on
// the screen (a tall phone or a tablet cuts none of them at its edges).
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/SlotMachine.h"

using namespace Platform;
using BrelkTools::Menus::Foundations::SlotMachine;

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
const char* const scenes[] = {"FightDemo", "KitDemo", "JoystickDemo", "InputDemo", "Showcase"};

class DemoShapesTest : public Testing::EngineTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {};

TEST_P(DemoShapesTest, EveryTextAndGraphicLiesWholeOnTheScreen) {
    const auto& [scene, shape] = GetParam();
    GetEngine().ScreenData().Set(shape.width, shape.height, shape.dpi);
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene(scene));
    Step(3);
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    // Half a pixel of slack for rounding.
    auto inside = [&](float left, float right, float bottom, float top) {
        return left >= -0.5f && right <= w + 0.5f && bottom >= -0.5f && top <= h + 0.5f;
    };
    const Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    std::vector<Text*> texts;
    GetEngine().FindObjectsOfType(texts);
    int checked = 0;
    for (Text* t : texts) {
        // The slot machine's reel runs under plates that hide it outside its window.
        if (t->GetText().empty() || t->GetGameObject().GetComponentInParent<SlotMachine>()) continue;
        auto* rect = t->GetGameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        Vec3 c[4];
        rect->GetWorldCorners(c);
        const float scale = rect->GetRect().width > 0 ? (c[2].x - c[0].x) / rect->GetRect().width : 1.0f;
        const float ink = font.LineWidth(t->GetText(), t->FontSize()) * scale;
        const float height = t->FontSize() * scale;
        const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
        EXPECT_TRUE(inside(cx - ink / 2, cx + ink / 2, cy - height / 2, cy + height / 2))
            << t->GetGameObject().Name() << " \"" << t->GetText() << "\" is cut at the screen's edge";
        ++checked;
    }
    // Every other graphic (buttons' plates, the gauge's zones, bars, icons) by its corners, turned
    // or not; what stretches over the screen is the screen.
    std::vector<Graphic*> graphics;
    GetEngine().FindObjectsOfType(graphics);
    for (Graphic* g : graphics) {
        // The slot machine's plates run past the edges on purpose, to hide the reel on any screen.
        if (dynamic_cast<Text*>(g) || g->GetGameObject().GetComponentInParent<SlotMachine>() ||
            g->GetGameObject().Name().starts_with("Plate "))
            continue;
        auto* rect = g->GetGameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        Vec3 c[4];
        rect->GetWorldCorners(c);
        float left = c[0].x, right = c[0].x, bottom = c[0].y, top = c[0].y;
        for (const Vec3& p : c) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        EXPECT_TRUE(inside(left, right, bottom, top))
            << g->GetGameObject().Name() << " is cut at the screen's edge (" << left << ".." << right << " x "
            << bottom << ".." << top << ")";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoShapesTest,
                         ::testing::Combine(::testing::ValuesIn(scenes), ::testing::ValuesIn(shapes)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

} // namespace
