/*
 * Checks how hover, press, idle loop and interactable state combine into the icon's scale and
 * angle. The fixture builds the button inactive, a test sets the animation's fields and calls
 * `Wake()`, and touches then arrive through the input system. The scale is 1 plus separate hover,
 * press and idle parts, so tests that need exact values turn the idle parts off.
 */
#include "ui/ButtonDoAnimation.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

/// A 300x300 button in the middle of the screen with a canvas group, an icon child and the
/// animation, configured by the test before it wakes.
class ButtonDoAnimationTest : public Testing::EngineTest {
protected:
    ButtonDoAnimationTest() {
        Canvas& canvas = UiTests::MakeCanvas();
        RectTransform& box = UiTests::MakeBox("Button", canvas, {0, 0}, {300, 300});
        object = &box.GetGameObject();
        // Deactivated before the components are added, so the animation does not wake until the
        // test has configured it.
        object->SetActive(false);
        button = &object->AddComponent<Button>();
        group = &object->AddComponent<CanvasGroup>();
        icon = &UiTests::MakeBox("Icon", box, {0, 0}, {200, 200}).GetTransform();
        animation = &object->AddComponent<ButtonDoAnimation>();
        animation->iconTransform = icon;
    }
    void Wake() {
        object->SetActive(true);
        Step();
    }
    // Sends a touch at the button's position and steps one frame so that it is handled before the
    // test goes on.
    void Finger(TouchPhase phase) {
        GetEngine().Get<InputSystem>().FeedFinger(1, phase, 540, 960);
        Step();
    }
    float IconScale() const { return icon->LocalScale().x; }
    float IconAngle() const {
        float z = icon->LocalEulerAngles().z;
        // Maps the angle from 0..360 to -180..180, so 350 becomes -10 and a small wobble to either
        // side stays close to 0.
        return z > 180 ? z - 360 : z;
    }

    GameObject* object = nullptr;
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    Transform* icon = nullptr;
    ButtonDoAnimation* animation = nullptr;
};

TEST_F(ButtonDoAnimationTest, APressWhileHoveredShrinksTheIconToHalfThenSpringsBack) {
    animation->idleScaleEnabled = false;
    animation->idleRotationEnabled = false;
    Wake();
    EXPECT_FLOAT_EQ(IconScale(), 1);
    Finger(TouchPhase::Began);
    EXPECT_TRUE(animation->PointerIn());
    float lowest = 10;
    int lowestFrame = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        Step();
        if (IconScale() < lowest) lowest = IconScale(), lowestFrame = frame;
    }
    // Resting scale 1, plus 0.25 for the hover, minus 0.75 for the press, gives 0.5 at the lowest
    // point.
    EXPECT_NEAR(lowest, 1 + 0.25f - 0.75f, 0.02f);
    // 0.25 s is 15 frames of 1/60 s. The margin of 2 allows for the frame already stepped by
    // `Finger()`.
    EXPECT_NEAR(lowestFrame, 15, 2) << "the bottom of the press comes after 0.25 s";
    EXPECT_NEAR(IconScale(), 1.25f, 1e-3f) << "still hovered once the press has sprung back";
    Finger(TouchPhase::Ended);
    Step(30);
    EXPECT_NEAR(IconScale(), 1, 1e-3f);
    EXPECT_FALSE(animation->PointerIn());
}

TEST_F(ButtonDoAnimationTest, NotInteractableWhileHoveredFadesStopsTheLoopAndDropsTheHoverUntilBack) {
    Wake();
    EXPECT_TRUE(animation->IsInteractableSeen());
    EXPECT_TRUE(animation->LoopSequence().IsPlaying());
    Finger(TouchPhase::Began);
    Step(40);
    EXPECT_NEAR(animation->HoverScaleCurrent(), 0.25f, 1e-3f);

    button->SetInteractable(false);
    Step();
    // The loop stops and the angle resets within one frame, while the fade and the scales get the
    // 20 frames below to settle.
    EXPECT_FALSE(animation->LoopSequence().IsPlaying());
    EXPECT_NEAR(IconAngle(), 0, 1e-3f) << "the wobble is reset";
    Step(20);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(animation->HoverScaleCurrent(), 0, 1e-3f);
    EXPECT_NEAR(animation->IdleScaleCurrent(), 0, 1e-3f);
    EXPECT_NEAR(IconScale(), 1, 1e-3f);
    // Two flags are kept: `PointerInReal` follows the finger, and `PointerIn` is the hover the
    // animation acts on. The finger never left, so the hover returns below without a new touch.
    EXPECT_FALSE(animation->PointerIn());
    EXPECT_TRUE(animation->PointerInReal());

    button->SetInteractable(true);
    Step(20);
    EXPECT_NEAR(group->Alpha(), 1, 1e-3f);
    EXPECT_TRUE(animation->LoopSequence().IsPlaying());
    EXPECT_TRUE(animation->PointerIn());
    EXPECT_NEAR(animation->HoverScaleCurrent(), 0.25f, 1e-3f);
    EXPECT_GT(std::abs(IconAngle()), 0.01f) << "wobbling again";
}

TEST_F(ButtonDoAnimationTest, AButtonThatStartsDisabledStartsFadedAndStill) {
    button->SetInteractable(false);
    Wake();
    Step(30);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
    EXPECT_FALSE(animation->LoopSequence().IsPlaying());
    EXPECT_FLOAT_EQ(IconScale(), 1);
    Finger(TouchPhase::Began);
    Step(10);
    EXPECT_FLOAT_EQ(IconScale(), 1) << "no hover and no press while it cannot be used";
}

// Disables the component 5 frames into a press that needs 15 to reach its lowest point. Both scale
// parts must be 0 at once, with no frame stepped, and the icon must stay at 1 after enabling even
// though the finger was never lifted.
TEST_F(ButtonDoAnimationTest, DisablingCompletesThePressAndEnablingResetsTheIcon) {
    animation->idleScaleEnabled = false;
    animation->idleRotationEnabled = false;
    Wake();
    Finger(TouchPhase::Began);
    Step(5);
    animation->SetEnabled(false);
    EXPECT_FLOAT_EQ(animation->ClickScaleCurrent(), 0);
    EXPECT_FLOAT_EQ(animation->HoverScaleCurrent(), 0);
    animation->SetEnabled(true);
    EXPECT_FLOAT_EQ(IconScale(), 1);
    Step(30);
    EXPECT_FLOAT_EQ(IconScale(), 1);
}

TEST_F(ButtonDoAnimationTest, WithoutAnIdleLoopEveryStateChangeStillWorks) {
    // A duration of zero means no loop is created, so the state changes below run without one,
    // including the calls that would stop or restart it.
    animation->idleDuration = 0;
    LogCapture log;
    Wake();
    EXPECT_EQ(log.Count(LogLevel::Warning, "idle duration"), 1);
    EXPECT_FALSE(animation->LoopSequence().IsActive());
    button->SetInteractable(false);
    Step(20);
    animation->SetEnabled(false);
    animation->SetEnabled(true);
    button->SetInteractable(true);
    Step(20);
    EXPECT_NEAR(group->Alpha(), 1, 1e-3f);
    EXPECT_FLOAT_EQ(IconScale(), 1);
    Destroy(object);
    // `Destroy` is deferred, so this frame makes the teardown without a loop happen inside the
    // test.
    Step();
}

} // namespace
