#include "run/crowd/BubbleLayout.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "run/crowd/Bubble.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Utils::Bubble;
using Utils::BubbleLayout;

namespace {

using ScreenRect = BubbleLayout::ScreenRect;

/// Where a bubble's panel is drawn on the screen: the rectangle of a camera-facing world panel,
/// seen through the main camera as the renderer sees it. False when it is not drawn (hidden, left
/// out or behind the camera).
bool Drawn(Engine& engine, const Bubble& bubble, ScreenRect& out) {
    const GameObject& go = bubble.GetGameObject();
    auto* canvas = go.GetComponent<Canvas>();
    if (!go.ActiveInHierarchy() || !canvas || !canvas->IsEnabled()) return false;
    const ScreenState& screen = engine.ScreenData();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const ViewSetup view = engine.Get<RenderSystem>().ResolveView(w / h);
    const Mat4& v = view.view;
    const Vec3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
    const Transform& t = bubble.GetTransform();
    const Vec3 scale = t.LossyScale();
    const Rect& r = canvas->GetRectTransform().GetRect();
    out = {w, h, 0, 0};
    for (float x : {r.x, r.x + r.width})
        for (float y : {r.y, r.y + r.height}) {
            const Vec4 clip =
                view.projection * v * Vec4(t.Position() + right * (x * scale.x) + up * (y * scale.y), 1);
            if (clip.w <= view.nearClip) return false;
            const float sx = (clip.x / clip.w * 0.5f + 0.5f) * w, sy = (clip.y / clip.w * 0.5f + 0.5f) * h;
            out.left = std::min(out.left, sx);
            out.right = std::max(out.right, sx);
            out.bottom = std::min(out.bottom, sy);
            out.top = std::max(out.top, sy);
        }
    // On the screen at all.
    return out.right > 0 && out.left < w && out.top > 0 && out.bottom < h;
}

/// The pairs of drawn bubbles that cover each other (by more than half a pixel).
int Overlapping(Engine& engine, const std::vector<Bubble*>& bubbles, int& drawn) {
    std::vector<ScreenRect> rects;
    for (const Bubble* b : bubbles)
        if (ScreenRect r; Drawn(engine, *b, r))
            rects.push_back({r.left + 0.5f, r.bottom + 0.5f, r.right - 0.5f, r.top - 0.5f});
    drawn = static_cast<int>(rects.size());
    int pairs = 0;
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) pairs += rects[i].Overlaps(rects[j]) ? 1 : 0;
    return pairs;
}

// Characters with a bubble over their heads as the crowd member's prefab has it (150 x 80 canvas
// units at a hundredth of a unit each, 2.2 units up), 10 units in front of the camera.
class BubbleLayoutTest : public Testing::EngineTest {
protected:
    void Scene() {
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 2, -10});
    }
    Bubble& Ally(Vec3 at) {
        GameObject& ally = Make("Ally");
        ally.GetTransform().SetPosition(at);
        GameObject& go = Make("Bubble", &ally.GetTransform());
        go.GetTransform().SetLocalPosition({0, 2.2f, 0});
        go.GetTransform().SetLocalScale(Vec3(0.01f));
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetSizeDelta({150, 80});
        rect.SetPivot({0.5f, 0});
        auto& canvas = go.AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::WorldSpace);
        canvas.SetFaceCamera(true);
        GameObject& body = Make("Body", &go.GetTransform());
        body.AddComponent<RectTransform>();
        Bubble& b = go.AddComponent<Bubble>();
        b.canvasGroup = &body.AddComponent<CanvasGroup>();
        bubbles.push_back(&b);
        return b;
    }
    std::vector<Bubble*> bubbles;
};

TEST_F(BubbleLayoutTest, CloseNeighboursAreLiftedClearOrLeftOutAndComeBackWhenApart) {
    Scene();
    Bubble& first = Ally({0, 0, 0});
    Bubble& second = Ally({0.6f, 0, 0.2f});
    Bubble& third = Ally({1.2f, 0, 0.4f});
    Step(2);
    int drawn = 0;
    EXPECT_EQ(Overlapping(GetEngine(), bubbles, drawn), 0);
    EXPECT_EQ(drawn, 2) << "the nearest at rest, the next one lifted; no room for the third";
    EXPECT_NEAR(first.GetTransform().Position().y, 2.2f, 1e-4f);
    EXPECT_GT(second.GetTransform().Position().y, 2.2f + 0.6f);
    EXPECT_FALSE(third.GetGameObject().GetComponent<Canvas>()->IsEnabled());

    // Spread out, every bubble rests over its own head again and, the one left out after a
    // moment, is drawn.
    second.GetTransform().Parent()->SetPosition({3, 0, 0.2f});
    third.GetTransform().Parent()->SetPosition({-3, 0, 0.4f});
    Step(2);
    EXPECT_NEAR(second.GetTransform().LocalPosition().y, 2.2f, 1e-4f);
    EXPECT_FALSE(third.GetGameObject().GetComponent<Canvas>()->IsEnabled()) << "not blinking back at once";
    Step(40);
    EXPECT_EQ(Overlapping(GetEngine(), bubbles, drawn), 0);
    EXPECT_EQ(drawn, 3);
    for (const Bubble* b : bubbles) EXPECT_NEAR(b->GetTransform().LocalPosition().y, 2.2f, 1e-4f);
}

TEST_F(BubbleLayoutTest, AHiddenBubbleIsPutBackWhereItRestsAndDrawn) {
    Scene();
    Ally({0, 0, 0});
    Bubble& lifted = Ally({0.6f, 0, 0.2f});
    Bubble& left = Ally({1.2f, 0, 0.4f});
    Step(2);
    ASSERT_FALSE(left.GetGameObject().GetComponent<Canvas>()->IsEnabled());
    lifted.Hide(0);
    left.Hide(0);
    EXPECT_NEAR(lifted.GetTransform().LocalPosition().y, 2.2f, 1e-4f);
    EXPECT_TRUE(left.GetGameObject().GetComponent<Canvas>()->IsEnabled());
    // Shown again far from the others (a pooled member reused as an ally elsewhere).
    left.GetTransform().Parent()->SetPosition({-3, 0, 0});
    left.Show(0);
    Step(1);
    ScreenRect r;
    EXPECT_TRUE(Drawn(GetEngine(), left, r));
    EXPECT_NEAR(left.GetTransform().LocalPosition().y, 2.2f, 1e-4f);
}

// A run nobody watches lays nothing out.
TEST_F(BubbleLayoutTest, AnOutcomeOnlyRunWithoutAGpuLeavesTheBubblesWhereTheyRest) {
    RestartEngine({}, true);
    Scene();
    Ally({0, 0, 0});
    Bubble& second = Ally({0.6f, 0, 0.2f});
    Step(2);
    EXPECT_NEAR(second.GetTransform().LocalPosition().y, 2.2f, 1e-4f);
}

// Level01 as it ships, played with its winning script: the allies waiting by the track stand
// close, five and then twelve together. From the moment their bubbles come into view until
// they join, no drawn bubble covers another, most of them are drawn, and none flickers between
// drawn and left out.
TEST_F(BubbleLayoutTest, ShippedLevel01NoDrawnHelpBubbleCoversAnother) {
    std::ofstream(dataDir.File("debug-ads.json")) << R"({"autoClose": 0})";
    RestartEngine();
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(Testing::RepoContent() + "/scripts/Level01Win.json", script, error))
        << error;
    GetEngine().Get<InputSystem>().PlayScript(std::move(script));
    int most = 0, framesWithBubbles = 0;
    std::map<const Bubble*, int> switches;
    std::map<const Bubble*, bool> was;
    for (int frame = 0; frame < 1500; ++frame) {
        Step();
        std::vector<Bubble*> shown;
        GetEngine().FindObjectsOfType(shown);
        int drawn = 0;
        const int pairs = Overlapping(GetEngine(), shown, drawn);
        ASSERT_EQ(pairs, 0) << "frame " << frame << ": " << drawn << " drawn";
        most = std::max(most, drawn);
        framesWithBubbles += drawn > 1 ? 1 : 0;
        for (const Bubble* b : shown) {
            const bool on = b->GetGameObject().GetComponent<Canvas>()->IsEnabled();
            if (was.count(b) && was[b] != on) ++switches[b];
            was[b] = on;
        }
    }
    EXPECT_GE(most, 4) << "several allies call at once";
    EXPECT_GT(framesWithBubbles, 120);
    for (const auto& [bubble, count] : switches) EXPECT_LE(count, 2) << "a bubble flickering";
}

} // namespace
