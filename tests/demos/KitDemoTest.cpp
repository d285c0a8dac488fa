/*
 * Plays the interface kit's demo scene with simulated taps and checks the widgets' answers: the
 * slot machine, the coin counter, the switch, the tabs and the dropdown. Tap turns a position
 * relative to the canvas centre into finger events, and Find looks up the objects whose visibility
 * those taps change. Many results come from animations, so the tests run a number of frames
 * between a tap and its check; shortening those waits can make a check read a state that is still
 * changing.
 */
#include "demos/KitDemo.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/ButtonSwitch.h"
#include "ui/EasyDropdown.h"
#include "ui/SlotMachine.h"
#include "ui/TabView.h"

using namespace Platform;
using BrelkTools::Menus::Foundations::SlotMachine;

namespace {

/// The showcase scene, played with taps at its canvas positions (1080x1920: one unit a pixel).
class KitDemoTest : public Testing::EngineTest {
protected:
    // EXPECT_ is used because ASSERT_ cannot appear in a constructor; the slot machine and coin
    // tests then check demo for null themselves.
    KitDemoTest() {
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("KitDemo"));
        Step(2);
        demo = GetEngine().FindObjectOfType<Menus::KitDemo>();
    }
    /// A tap at canvas position (x, y) from the centre.
    void Tap(float x, float y) {
        auto& input = GetEngine().Get<InputSystem>();
        // The centre of 1080x1920 is (540, 960), so Tap(0, 640) touches (540, 1600). Press and
        // release each get a frame, so the interface sees both.
        input.FeedFinger(1, TouchPhase::Began, 540 + x, 960 + y);
        Step();
        input.FeedFinger(1, TouchPhase::Ended, 540 + x, 960 + y);
        Step();
    }
    /// An interface object of the scene by name, shown or hidden.
    GameObject* Find(const std::string& name) {
        std::vector<RectTransform*> all;
        // The true argument includes inactive objects. Without it the closed dropdown's HARD entry
        // and the hidden tab page could not be found before they are opened. The first match wins,
        // and null means no such name.
        GetEngine().FindObjectsOfType<RectTransform>(all, true);
        for (RectTransform* rt : all)
            if (rt->GetGameObject().Name() == name) return &rt->GetGameObject();
        return nullptr;
    }

    Menus::KitDemo* demo = nullptr;
};

TEST_F(KitDemoTest, TheSpinButtonStartsAndStopsTheReelOnTheItemItShows) {
    ASSERT_NE(demo, nullptr);
    SlotMachine* machine = demo->slotMachine.Get();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->LoadedItems().size(), 6u);
    Tap(0, 640);
    EXPECT_EQ(machine->State(), SlotMachine::States::Turning);
    // Lets the reel turn for a while before the second tap on the same button stops it.
    Step(50);
    LogCapture log(false);
    Tap(0, 640);
    // The reel needs time to settle after the stopping tap; the state and current item are read
    // only once it should be at rest.
    Step(40);
    EXPECT_EQ(machine->State(), SlotMachine::States::Stopped);
    ASSERT_NE(machine->CurrentItem(), nullptr);
    const std::string landed = machine->CurrentItem()->GetGameObject().Name();
    // The item's object name must be one of the demo's labels, and the log line checked next must
    // name that same item, so the display and the report cannot disagree.
    EXPECT_NE(std::find(demo->labels.begin(), demo->labels.end(), landed), demo->labels.end()) << landed;
    EXPECT_EQ(log.Count(LogLevel::Message, "Slot machine stopped on " + landed), 1);
    // The coin is counted when it arrives, not when the reel lands, so the counter is read a
    // further 60 frames later.
    Step(60);
    EXPECT_EQ(demo->Coins(), 1) << "the landing sends a coin to the counter";
}

TEST_F(KitDemoTest, CollectSpraysItsCoinsToTheCounter) {
    ASSERT_NE(demo, nullptr);
    LogCapture log(false);
    Tap(-340, 640);
    // Time for the whole spray to arrive. The counter starts at zero in a fresh scene, so the
    // amount collected and the total in the log line are both 25.
    Step(100);
    EXPECT_EQ(demo->Coins(), 25);
    EXPECT_EQ(log.Count(LogLevel::Message, "Collected 25 coins, 25 in all"), 1);
}

TEST_F(KitDemoTest, TheSwitchTabsAndDropdownAnswerTheirTaps) {
    GameObject* pulses = Find("Pulses");
    GameObject* bluePage = Find("BLUE Page");
    GameObject* redPage = Find("RED Page");
    GameObject* hard = Find("HARD");
    ASSERT_TRUE(pulses && bluePage && redPage && hard);
    // The starting states are checked first, since the later checks mean something only if the
    // taps changed them.
    EXPECT_TRUE(redPage->ActiveSelf());
    EXPECT_FALSE(hard->ActiveSelf());

    Tap(-150, 420);
    EXPECT_FALSE(pulses->ActiveSelf()) << "the switch turned off hides the pulses";
    // The same spot is tapped again to show that the switch toggles back. The pointers found above
    // stay usable because hiding an object only deactivates it.
    Tap(-150, 420);
    EXPECT_TRUE(pulses->ActiveSelf());
    Tap(320, 200);
    EXPECT_TRUE(bluePage->ActiveSelf());
    EXPECT_FALSE(redPage->ActiveSelf());
    // The first tap opens the list and the second, on the same place, closes it; HARD is visible
    // only in between.
    Tap(250, 420);
    EXPECT_TRUE(hard->ActiveSelf());
    Tap(250, 420);
    EXPECT_FALSE(hard->ActiveSelf());

    // The locked button stays faded and still.
    GameObject* locked = Find("Locked Button");
    ASSERT_NE(locked, nullptr);
    // Half opacity is checked after 30 frames rather than at once, so an animation that changed it
    // over time would be caught.
    Step(30);
    EXPECT_NEAR(locked->GetComponent<CanvasGroup>()->Alpha(), 0.5f, 1e-3f);
}

} // namespace
