/*
 * Drives a Bubble through its show, hide, colour and text calls and reads the results from its
 * canvas group, transforms and active flag. The fixture builds the parts under one root and wires
 * them in by hand; a new bubble counts as displayed, so tests that need a real Show call Hide(0)
 * first. Step advances frames of 1/60 s, so checks made before it see an animation's start and
 * checks after enough frames see its end.
 */
#include "run/Bubble.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Utils::Bubble;

namespace {

class BubbleTest : public Testing::EngineTest {
protected:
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
    // The group sits on the bubble's own object, so this is the scale of the whole bubble, read
    // from x alone.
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
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // Eight frames fall about halfway through the 0.25 s, hence the loose alpha bounds; the ten
    // that follow make 0.3 s, past the end.
    Step(8); // 0.133 s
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
    EXPECT_TRUE(Active());
    EXPECT_LT(Alpha(), 1);
    Step(10);
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

// The second Show comes 0.167 s into a 0.5 s pop, so a restart would drop the alpha. The 0.3 set
// by hand is a value that no finished hide leaves, so the second Hide would betray itself by
// overwriting it.
TEST_F(BubbleTest, ShowWhileDisplayedAndHideWhileHiddenDoNothing) {
    bubble->Hide(0);
    bubble->Show(0.5f);
    Step(10);
    float alpha = Alpha();
    bubble->Show(0.5f); // no restart from 0
    EXPECT_FLOAT_EQ(Alpha(), alpha);
    Step(30);
    bubble->Hide(0);
    group->SetAlpha(0.3f);
    bubble->Hide(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 0.3f);
    EXPECT_FALSE(Active());
}

// The hide is cut off after 0.083 s. The 30 frames (0.5 s) outlast both its remaining time and the
// new show, so a deactivation still pending from the hide would be caught here.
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
        // 0.5 has no exact 8-bit value (0.5 * 255 = 127.5), so the expected colour is rounded the
        // same way. The later green uses only 0 and 1, which survive rounding, and is compared
        // directly.
        EXPECT_EQ(rectangle->FillColor(), Shape::To8Bit(Color(0.5f, 0.25f, 0.1f, 1)));
    }
    bubble->bubbleColor = Color(0, 1, 0, 1);
    bubble->OnValueChangedBubbleColor();
    EXPECT_EQ(bubble->rectangles[1]->FillColor(), Color(0, 1, 0, 1));
}

TEST_F(BubbleTest, ContentAndTextPop) {
    bubble->SetContent("Help!");
    EXPECT_EQ(bubble->text->GetText(), "Help!");
    bubble->PopTextAnimation(0.2f);
    EXPECT_FLOAT_EQ(bubble->text->GetTransform().LocalScale().x, Bubble::popTextStartScale);
    Step(20);
    EXPECT_FLOAT_EQ(bubble->text->GetTransform().LocalScale().x, 1);
}

// With no group, rectangles or text, the bubble still has to animate its own scale and switch its
// object on and off; ten frames (0.167 s) outlast each 0.1 s animation.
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

} // namespace
