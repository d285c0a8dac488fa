/*
 * Loads the InputDemo scene, feeds it raw finger events and checks what the demo shows: an
 * information panel for each finger that is down and a short-lived marker for each tap. The
 * fixture finds the InputExample component after the scene has run two frames, and each test
 * asserts that it was found before using it. Finger feeds an event and then steps the engine, so
 * the checks see the state after those frames.
 */
#include "input/InputExample.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::TouchInput::InputExample;

namespace {

/// The input demo at 1080x1920: a panel per finger, a marker per tap; the interface plate sits
/// 500 canvas units below the centre, at (540, 460).
class InputExampleTest : public Testing::EngineTest {
protected:
    InputExampleTest() {
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("InputDemo"));
        Step(2);
        example = GetEngine().FindObjectOfType<InputExample>();
    }
    // Passing zero frames only feeds the event, which lets two fingers touch down within the same
    // frame.
    void Finger(std::int64_t raw, TouchPhase phase, float x, float y, int frames = 1) {
        GetEngine().Get<InputSystem>().FeedFinger(raw, phase, x, y);
        Step(frames);
    }
    // A finger without a panel gives "none", so a comparison fails with readable output and no
    // null pointer is followed.
    std::string PanelText(int id) const {
        GameObject* panel = example->PanelOf(id);
        const Text* text = panel ? panel->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->GetText() : "none";
    }

    InputExample* example = nullptr;
};

TEST_F(InputExampleTest, APanelFollowsEachFingerWithWhatTheManagerKnowsOfIt) {
    ASSERT_NE(example, nullptr);
    ASSERT_NE(example->infoPanel.Get(), nullptr);
    EXPECT_FALSE(example->infoPanel->ActiveSelf()) << "the template stays hidden";
    Finger(1, TouchPhase::Began, 300, 1500);
    EXPECT_EQ(PanelText(0), "FINGER 0\nOVER UI NO\nDRAG 0.00\nHOLD 0.00");
    Finger(1, TouchPhase::Moved, 400, 1500, 30);
    // The finger went from x 300 to 400, which makes a drag of 100, and 30 frames of 1/60 s make
    // half a second of hold.
    EXPECT_EQ(PanelText(0), "FINGER 0\nOVER UI NO\nDRAG 100.00\nHOLD 0.50");
    GameObject* panel = example->PanelOf(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(panel->GetTransform().Position().x, 400) << "at the finger";
    Finger(1, TouchPhase::Ended, 400, 1500, 2);
    EXPECT_EQ(example->PanelOf(0), nullptr);
    EXPECT_EQ(example->TapMarkerCount(), 0) << "held half a second: no tap";
}

TEST_F(InputExampleTest, ATapLeavesAMarkerForATenthOfASecondAndTheInterfaceIsTold) {
    ASSERT_NE(example, nullptr);
    Finger(1, TouchPhase::Began, 540, 460);
    EXPECT_EQ(PanelText(0), "FINGER 0\nOVER UI YES\nDRAG 0.00\nHOLD 0.00") << "over the interface plate";
    Finger(1, TouchPhase::Ended, 540, 460);
    EXPECT_EQ(example->TapMarkerCount(), 1);
    // Three frames are 0.05 s, still within the marker's 0.1 s. The five after them bring the
    // total to eight frames, about 0.13 s, and the marker is gone.
    Step(3);
    EXPECT_EQ(example->TapMarkerCount(), 1);
    Step(5);
    EXPECT_EQ(example->TapMarkerCount(), 0) << "gone 0.1 s later";
}

TEST_F(InputExampleTest, EachFingerHasAPanelOfItsOwn) {
    ASSERT_NE(example, nullptr);
    // No frame runs here, so both fingers arrive in the same step and must still get separate ids
    // and panels.
    Finger(1, TouchPhase::Began, 200, 1500, 0);
    Finger(2, TouchPhase::Began, 800, 1500);
    EXPECT_EQ(PanelText(0).rfind("FINGER 0", 0), 0u);
    EXPECT_EQ(PanelText(1).rfind("FINGER 1", 0), 0u);
    Finger(1, TouchPhase::Ended, 200, 1500, 2);
    EXPECT_EQ(example->PanelOf(0), nullptr);
    EXPECT_NE(example->PanelOf(1), nullptr) << "the other finger keeps its panel";
}

} // namespace
