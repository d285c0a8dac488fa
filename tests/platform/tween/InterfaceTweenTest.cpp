/*
 * Plays one sequence of tweens over a canvas group, an image's colour and a rect's anchored
 * position, then destroys the image while its colour tween is running. The sequence must drop that
 * object's tweens and still finish on time.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

TEST_F(EngineTest, FadesAndMovesInterfaceElements) {
    GameObject& panel = Make("Panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Image& image = Make("Image", &panel.GetTransform()).AddComponent<Image>();
    // The test adds no RectTransform itself; the assertion guards the dereference in the Insert
    // call below.
    RectTransform* rect = image.GetGameObject().GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    image.SetColor(Color(1, 0, 0, 1));
    Sequence s = Tweens::NewSequence();
    // Both fades run from 0 to 0.5 s, the move from 0.25 to 0.5 s, and the colour change from 0.5
    // to 1 s.
    s.Append(Tweens::Fade(group, 1, 0.5f).From(0.0f).SetEase(Ease::Linear))
        .Join(Tweens::Fade(image, 0.2f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::AnchorPos(*rect, {100, 0}, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::ColorTo(image, Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear));
    EXPECT_EQ(group.Alpha(), 0) << "the start applies at once";
    // At 0.25 s the fades are half done: the image's alpha has gone from 1 to 0.6, on its way to
    // 0.2.
    Step(15);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4);
    EXPECT_NEAR(image.GetColor().a, 0.6f, 1e-4);
    EXPECT_EQ(image.GetColor().r, 1) << "a fade leaves the colour alone";
    Step(30);
    EXPECT_NEAR(rect->AnchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(image.GetColor().b, 0.5f, 1e-3);
    Destroy(image.GetGameObject());
    // Reaches 1.25 s, past the planned end at 1 s.
    Step(30);
    EXPECT_FALSE(s.IsActive()) << "the sequence finished without its destroyed element's tweens";
}

} // namespace
