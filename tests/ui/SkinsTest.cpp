/*
 * Checks that a colour held in a SkinnableColor reaches images, rectangles and texts through
 * binder components. The binding tests give the skin a colour, attach binders to an inactive
 * object, activate it and read the colour back from the graphic. The last test listens to the skin
 * directly.
 */
#include "ui/Skins.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using namespace BrelkTools::Menus::Skins;
using Platform::Color;

class SkinsTest : public Testing::EngineTest {
protected:
    SkinnableColor skin;
};

TEST_F(SkinsTest, ABinderFollowsItsSkinWhileEnabled) {
    skin.Set(Color(1, 0, 0, 1));
    Platform::GameObject& go = Make("Image");
    go.AddComponent<Platform::RectTransform>();
    auto& image = go.AddComponent<Platform::Image>();
    // The object is inactive while the binder is added, so skinnableObject is assigned before the
    // binder is first enabled.
    go.SetActive(false);
    auto& binder = go.AddComponent<SkinnableColorToImageColor>();
    binder.skinnableObject = &skin;
    go.SetActive(true);
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 1)) << "the current value at once";
    skin.Set(Color(0, 0, 1, 1));
    EXPECT_EQ(image.GetColor(), Color(0, 0, 1, 1));
    // Once disabled, the binder ignores the change to green and the image keeps the last blue it
    // was given.
    binder.SetEnabled(false);
    skin.Set(Color(0, 1, 0, 1));
    EXPECT_EQ(image.GetColor(), Color(0, 0, 1, 1));
}

TEST_F(SkinsTest, ShapesTakeTheColourInEightBitsAndTextsAsItIs) {
    // 0.3001 × 255 is about 76.5, between two eight-bit steps, so rounding alters this colour and
    // the shape and text expectations really differ.
    const Color odd(0.3001f, 0.5f, 0.7f, 1);
    skin.Set(odd);
    Platform::GameObject& box = Make("Box");
    box.AddComponent<Platform::RectTransform>();
    auto& shape = box.AddComponent<Platform::Rectangle>();
    box.SetActive(false);
    box.AddComponent<SkinnableColorToRectangleFillColor>().skinnableObject = &skin;
    box.AddComponent<SkinnableColorToRectangleOutlineColor>().skinnableObject = &skin;
    box.SetActive(true);
    EXPECT_EQ(shape.FillColor(), Platform::Shape::To8Bit(odd));
    EXPECT_EQ(shape.OutlineColor(), Platform::Shape::To8Bit(odd));

    Platform::GameObject& label = Make("Label");
    label.AddComponent<Platform::RectTransform>();
    auto& text = label.AddComponent<Platform::Text>();
    label.SetActive(false);
    label.AddComponent<SkinnableColorToTextColor>().skinnableObject = &skin;
    label.SetActive(true);
    EXPECT_EQ(text.GetColor(), odd);
}

TEST_F(SkinsTest, SetRaisesEvenForTheSameValue) {
    int raised = 0;
    skin.OnValueChanged.Add([&](Color) { ++raised; });
    skin.Set(skin.Value());
    skin.Set(skin.Value());
    EXPECT_EQ(raised, 2);
}

} // namespace
