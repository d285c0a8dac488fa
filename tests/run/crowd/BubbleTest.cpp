/*
 * Checks how a speech bubble pops in and out, takes its colour and text, and copes with missing
 * parts. Show and Hide change the displayed flag at once, while alpha and scale follow over the
 * given duration as frames are stepped; a hidden bubble is deactivated only when its pop-out ends.
 * The first fixture puts the group and the bubble on one object, and the last test uses the crowd
 * member's prefab, where the world panel must keep its scale.
 */
#include "run/crowd/Bubble.h"

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Utils::Bubble;

namespace {

class BubbleTest : public Testing::EngineTest {
protected:
    // Neither Show nor Hide is called here, so each test begins with a bubble that counts as
    // displayed. That is why a Hide works as the first call.
    BubbleTest() {
        GameObject& root = Make("Bubble");
        root.AddComponent<RectTransform>();
        group = &root.AddComponent<CanvasGroup>();
        bubble = &root.AddComponent<Bubble>();
        bubble->canvasGroup = group;
        for (int i = 0; i < 2; ++i) {
            GameObject& part = Make("Part", &root.GetTransform());
            part.AddComponent<RectTransform>();
            bubble->rectangles.emplace_back(&part.AddComponent<Rectangle>());
        }
        GameObject& label = Make("Text", &root.GetTransform());
        label.AddComponent<RectTransform>();
        bubble->text = &label.AddComponent<Text>();
    }

    float Alpha() const { return group->Alpha(); }
    // Reads the transform of the group's object, which is what the pop scales. In this fixture it
    // is also the bubble's own object.
    float Scale() const { return group->GetTransform().LocalScale().x; }
    bool Active() const { return bubble->GetGameObject().ActiveSelf(); }

    CanvasGroup* group = nullptr;
    Bubble* bubble = nullptr;
};

TEST_F(BubbleTest, HideAtOnceDeactivatesTheBubble) {
    bubble->Hide(0);
    EXPECT_FALSE(bubble->Displayed());
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(BubbleTest, ShowPopsInOverItsDuration) {
    bubble->Hide(0);
    bubble->Show(0.25f);
    EXPECT_TRUE(bubble->Displayed());
    EXPECT_TRUE(Active());
    // The pop starts from nothing: the object is active at once, but its alpha is still 0 until
    // frames run.
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Step(8); // 0.133 s
    // After 0.133 of 0.25 s about half of the time is gone. The wide bounds leave room for an
    // eased curve; 10 more frames make 0.3 s, past the end.
    EXPECT_GT(Alpha(), 0.2f);
    EXPECT_LT(Alpha(), 0.8f);
    EXPECT_GT(Scale(), 0);
    Step(10);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_TRUE(Active());
}

TEST_F(BubbleTest, HidePopsOutThenDeactivates) {
    bubble->Hide(0.25f);
    EXPECT_FALSE(bubble->Displayed());
    Step(8);
    // Deactivating it any earlier would cut the pop-out short, since the object has to stay active
    // to be seen shrinking.
    EXPECT_TRUE(Active());
    EXPECT_LT(Alpha(), 1);
    Step(10);
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(BubbleTest, ShowWhileDisplayedAndHideWhileHiddenDoNothing) {
    bubble->Hide(0);
    bubble->Show(0.5f);
    // 10 frames are 0.167 s of the 0.5 s, so the alpha is part way and a restart would show as a
    // drop to 0.
    Step(10);
    float alpha = Alpha();
    bubble->Show(0.5f); // no restart from 0
    EXPECT_FLOAT_EQ(Alpha(), alpha);
    Step(30);
    bubble->Hide(0);
    // A value set by hand as a marker: a second Hide that started an animation would overwrite it.
    group->SetAlpha(0.3f);
    bubble->Hide(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 0.3f);
    EXPECT_FALSE(Active());
}

// The Show comes 0.083 s into a 0.25 s Hide and has to cancel its ending. The 30 frames run past
// the moment at which the old Hide would have deactivated the bubble.
TEST_F(BubbleTest, ShowDuringAHideKeepsTheBubbleActive) {
    bubble->Hide(0.25f);
    Step(5);
    bubble->Show(0.25f);
    Step(30);
    EXPECT_TRUE(Active());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(BubbleTest, SetColorFillsEveryRectangleAtEightBits) {
    bubble->SetColor(Color(0.5f, 0.25f, 0.1f, 1));
    for (auto& rectangle : bubble->rectangles) {
        // 0.5 * 255 is 127.5, which has no exact 8-bit value, so the expected colour is rounded
        // the same way. Channels of 0 and 1 survive the rounding, so the green below is compared
        // directly.
        EXPECT_EQ(rectangle->FillColor(), Shape::To8Bit(Color(0.5f, 0.25f, 0.1f, 1)));
    }
    bubble->bubbleColor = Color(0, 1, 0, 1);
    // Writing the field alone does not reach the rectangles; this call passes the new colour on.
    bubble->OnValueChangedBubbleColor();
    EXPECT_EQ(bubble->rectangles[1]->FillColor(), Color(0, 1, 0, 1));
}

TEST_F(BubbleTest, ContentAndTextPop) {
    bubble->SetContent("Help!");
    EXPECT_EQ(bubble->text->GetText(), "Help!");
    bubble->PopTextAnimation(0.2f);
    // The small scale is set within the call. 20 frames are 0.333 s, longer than the 0.2 s pop.
    EXPECT_FLOAT_EQ(bubble->text->GetTransform().LocalScale().x, Bubble::popTextStartScale);
    Step(20);
    EXPECT_FLOAT_EQ(bubble->text->GetTransform().LocalScale().x, 1);
}

// This bubble has no group, rectangles or text. Showing and hiding must still switch the object
// and bring its own scale back to 1.
TEST_F(BubbleTest, MissingPartsAreSkipped) {
    GameObject& lone = Make("Lone");
    auto& empty = lone.AddComponent<Bubble>();
    empty.SetContent("x");
    empty.SetColor(Color::White());
    empty.PopTextAnimation(0.1f);
    empty.Hide(0.1f);
    Step(10);
    EXPECT_FALSE(lone.ActiveSelf());
    empty.Show(0.1f);
    Step(10);
    EXPECT_TRUE(lone.ActiveSelf());
    EXPECT_FLOAT_EQ(lone.GetTransform().LocalScale().x, 1);
}

// The crowd member's bubble is a panel in the world over its head, facing the camera: popping it in
// and out scales its body, never the panel.
class CrowdMemberBubbleTest : public Testing::EngineTest {
protected:
    CrowdMemberBubbleTest() { StartupHooks::RunAll(GetEngine()); }
};

TEST_F(CrowdMemberBubbleTest, IsAWorldPanelOverTheHeadSayingHelp) {
    Engine& engine = GetEngine();
    GameObject* templ = engine.Assets().LoadPrefab("prefabs/CrowdMember.prefab.json");
    ASSERT_NE(templ, nullptr);
    GameObject& member = Instantiate(*templ, nullptr, Vec3(0, 0, 10));
    engine.RunFrames(1);
    Bubble* bubble = member.GetComponentInChildren<Bubble>(true);
    ASSERT_NE(bubble, nullptr);
    auto* panel = bubble->GetGameObject().GetComponent<Canvas>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsWorldSpace());
    EXPECT_TRUE(panel->FaceCamera());
    // Taken before any pop and compared after the last one, to prove that the panel itself is not
    // scaled.
    Vec3 scale = panel->GetTransform().LocalScale();

    bubble->Show(0);
    engine.RunFrames(1);
    // The member stands at height 0, so this is the height above its feet.
    EXPECT_GT(panel->GetTransform().Position().y, 1.8f);
    std::vector<CanvasDrawItem> items;
    std::vector<WorldCanvasSpan> spans;
    engine.Get<CanvasSystem>().BuildWorldDrawList(items, spans);
    ASSERT_EQ(spans.size(), 1u);
    int shapes = 0;
    std::string text;
    for (const CanvasDrawItem& item : items) {
        if (item.kind == CanvasDrawKind::Shape) ++shapes;
        if (item.kind == CanvasDrawKind::Text) text = std::string(item.text);
    }
    // Two shapes and one text make up the bubble, all in the single world panel counted above.
    EXPECT_EQ(shapes, 2);
    EXPECT_EQ(text, "Help");
    bubble->Hide(0.25f);
    // 30 frames are 0.5 s, twice the length of the pop-out, so the bubble has been deactivated by
    // then.
    engine.RunFrames(30);
    EXPECT_FALSE(bubble->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->GetTransform().LocalScale(), scale);
}

} // namespace
