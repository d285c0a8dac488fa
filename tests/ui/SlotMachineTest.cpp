/*
 * Drives a slot machine reel frame by frame and checks its states, the item in view and the
 * callbacks. Fill has to put items on the reel before Start, which is refused on an empty one. A
 * turn goes from Turning through Stopping to Stopped, and the item it lands on arrives in the
 * fixture's list of reports. Movement is measured in items, its whole part is ItemIndex, and that
 * index modulo the item count picks the item shown. The parameterised test at the end checks the
 * stopping arithmetic alone, without a reel.
 */
#include "ui/SlotMachine.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Menus::Foundations::SlotMachine;
using BrelkTools::Menus::Foundations::SlotMachineItem;
using States = SlotMachine::States;

namespace {

// Also the distance between neighbouring items, since each item fills the window: item k starts at
// -100 × k.
constexpr float windowHeight = 100;

/// A 200x100 window on a canvas, its reel, and an item template in the reel.
class SlotMachineTest : public Testing::EngineTest {
protected:
    SlotMachineTest() {
        Canvas& canvas = UiTests::MakeCanvas();
        RectTransform& window = UiTests::MakeBox("Window", canvas, {0, 0}, {200, windowHeight});
        machine = &window.GetGameObject().AddComponent<SlotMachine>();
        machine->rectTransform = &window;
        // Reel and items are anchored and pivoted at the top centre of their parents, so their
        // vertical positions can simply be added, as OffsetInWindow does.
        RectTransform& reel = UiTests::MakeRect("Reel", window, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0},
                                                {200, windowHeight}, false);
        machine->movingRectTransform = &reel;
        // The template is only 10 by 10, so an added item measuring 200 by 100 must have been
        // resized by the machine.
        RectTransform& templ =
            UiTests::MakeRect("Item", reel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {10, 10});
        machine->item = &templ.GetGameObject().AddComponent<SlotMachineItem>();
        Step();
    }

    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            SlotMachineItem* item = machine->AddItem();
            // A failed assertion here leaves only Fill, not the calling test, which goes on with
            // fewer items.
            ASSERT_NE(item, nullptr);
            item->GetGameObject().SetName("Item " + std::to_string(i));
        }
    }
    /// Starts with a callback recording what it reports.
    bool Start(float autoStopAfter = -1, int forceStopOnItem = -1) {
        // With autoStopAfter at -1 the reel turns until StopSlotMachine is called, and with
        // forceStopOnItem at -1 it may land on any item.
        return machine->StartSlotMachine([this](SlotMachineItem* item) { reported.push_back(item); }, 10,
                                         autoStopAfter, 0.25f, forceStopOnItem);
    }
    /// Frames until the machine is stopped again (at most `seconds`).
    void RunUntilStopped(float seconds = 3) {
        // The frame limit, 180 for the default three seconds, keeps a reel that never stops from
        // hanging the run. Reaching it reports nothing by itself, so callers check the state or
        // the reports afterwards.
        for (int i = 0; i < static_cast<int>(seconds * 60) && machine->State() != States::Stopped; ++i)
            Step();
    }
    /// Where an item sits relative to the window's top: 0 for the one in view.
    float OffsetInWindow(SlotMachineItem& item) const {
        // An item at -200 on a reel raised by 200 gives 0 and fills the window; a positive result
        // means it has moved past the top.
        return item.RectTransform()->AnchoredPosition().y +
               machine->movingRectTransform->AnchoredPosition().y;
    }

    SlotMachine* machine = nullptr;
    std::vector<SlotMachineItem*> reported;
};

TEST_F(SlotMachineTest, AddedItemsTakeTheWindowSizeAndStackDownwards) {
    Fill(3);
    ASSERT_EQ(machine->LoadedItems().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SlotMachineItem& item = *machine->LoadedItems()[static_cast<std::size_t>(k)].Get();
        EXPECT_EQ(item.RectTransform()->SizeDelta(), Vec2(200, windowHeight));
        EXPECT_FLOAT_EQ(OffsetInWindow(item), -k * windowHeight);
        EXPECT_FALSE(item.IsOriginal());
    }
    EXPECT_EQ(machine->CurrentItem(), machine->LoadedItems()[0].Get());
    // Removing an item deactivates it and puts it in the template's pool. The next AddItem reuses
    // it, so emptying the reel leaves three clones in the pool rather than four.
    SlotMachineItem* removed = machine->LoadedItems()[1].Get();
    machine->RemoveItem(removed);
    EXPECT_FALSE(removed->GetGameObject().ActiveSelf());
    EXPECT_EQ(machine->item->PoolClones().size(), 1u);
    EXPECT_EQ(machine->AddItem(), removed) << "the pool hands the returned item out again";
    machine->RemoveAllItems();
    EXPECT_TRUE(machine->LoadedItems().empty());
    EXPECT_EQ(machine->item->PoolClones().size(), 3u);
}

TEST_F(SlotMachineTest, ATurnReportsTheItemShownOnceAndASecondStartIsRefused) {
    Fill(6);
    ASSERT_TRUE(Start());
    EXPECT_EQ(machine->State(), States::Turning);
    Step(60);
    EXPECT_GT(machine->Movement(), 5.0f);
    {
        // Each capture has its own scope, so the counts below start from zero again.
        LogCapture log;
        EXPECT_FALSE(Start());
        EXPECT_EQ(log.Count(LogLevel::Warning, "start refused"), 1);
    }
    ASSERT_TRUE(machine->StopSlotMachine());
    EXPECT_EQ(machine->State(), States::Stopping);
    {
        LogCapture log;
        EXPECT_FALSE(machine->StopSlotMachine());
        EXPECT_FALSE(Start());
        // The shorter text matches the refusals of both the stop and the start, hence two.
        EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 2);
    }
    RunUntilStopped();
    EXPECT_EQ(machine->State(), States::Stopped);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(machine->Movement(), std::floor(machine->Movement())) << "it lands on a whole item";
    EXPECT_EQ(machine->ItemIndex(), static_cast<int>(machine->Movement()));
    ASSERT_NE(reported[0], nullptr);
    EXPECT_EQ(reported[0], machine->CurrentItem());
    EXPECT_FLOAT_EQ(OffsetInWindow(*reported[0]), 0) << "the reported item is the one in the window";
    // Another second of frames would expose a report repeated after the reel has come to rest.
    Step(60);
    EXPECT_EQ(reported.size(), 1u) << "the reward comes once";

    // The next turn starts from the item in view.
    ASSERT_TRUE(Start());
    EXPECT_EQ(machine->CurrentItem(), reported[0]);
    EXPECT_FLOAT_EQ(OffsetInWindow(*reported[0]), 0);
}

TEST_F(SlotMachineTest, LongFramesPassEveryItemTheReelWentBeyond) {
    Fill(6);
    ASSERT_TRUE(Start());
    Time::SetTimeScale(12); // with the longest frame, about 40 items a frame
    for (int frame = 0; frame < 20; ++frame) {
        // Each frame covers 4 scaled seconds at speed 10. On six items that is six full turns and
        // four items more, so the index has to wrap several times within one update.
        Step(1, 1.0f / 3.0f);
        ASSERT_EQ(machine->ItemIndex(), static_cast<int>(std::floor(machine->Movement())))
            << "frame " << frame;
        SlotMachineItem* shown = machine->CurrentItem();
        ASSERT_NE(shown, nullptr);
        const float offset = OffsetInWindow(*shown);
        // The shown item has left its place by the fraction of Movement: at 7.25 it sits 25 above
        // the window's top. An offset of 100 would mean the next item should already be current.
        EXPECT_GE(offset, 0);
        EXPECT_LT(offset, windowHeight);
    }
    Time::SetTimeScale(1);
    machine->StopSlotMachine();
    RunUntilStopped();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], machine->CurrentItem());
    EXPECT_FLOAT_EQ(OffsetInWindow(*reported[0]), 0);
}

TEST_F(SlotMachineTest, AnEmptyReelIsRefusedInOneLine) {
    LogCapture log;
    EXPECT_FALSE(Start());
    EXPECT_EQ(log.Count(LogLevel::Warning, "no items on the reel"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(machine->State(), States::Stopped);
    // With nothing loaded there is no item to place and no count to wrap by, and these calls must
    // still return normally.
    machine->ApplyMovement();
    machine->RemoveAllItems();
    EXPECT_FALSE(machine->StopSlotMachine()) << "nothing turns, nothing stops";
    Step(30);
    EXPECT_TRUE(reported.empty());
}

TEST_F(SlotMachineTest, AutoStopCallsOnlyTheStartCallbackAfterItsRealTime) {
    Fill(6);
    int stopCalls = 0;
    ASSERT_TRUE(Start(2));
    Time::SetTimeScale(0.5f); // the auto stop counts real seconds
    // At 60 frames a second, 119 frames are about 1.98 real seconds and 121 are about 2.02, on
    // either side of the limit. Scaled time would have reached only about one second by then.
    Step(119);
    EXPECT_EQ(machine->State(), States::Turning);
    Step(2);
    EXPECT_EQ(machine->State(), States::Stopping);
    // The refused call's callback is dropped, not queued, so stopCalls stays at zero after the
    // reel stops.
    EXPECT_FALSE(machine->StopSlotMachine([&stopCalls] { ++stopCalls; })) << "already stopping";
    RunUntilStopped(5);
    Step(60);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(stopCalls, 0);
}

TEST_F(SlotMachineTest, AForcedStopLandsOnThatItemAfterAtLeastTheGivenShareOfATurn) {
    Fill(6);
    ASSERT_TRUE(Start(-1));
    SlotMachineItem* wanted = machine->LoadedItems()[2].Get();
    Step(30);
    const float m0 = machine->Movement();
    int stopCalls = 0;
    // The arguments after the callback are the stopping duration, the index in LoadedItems to land
    // on, and the least share of a turn still to travel. A quarter of six items is 1.5, which the
    // last check adds to m0. Both the stop callback and the start callback run once.
    ASSERT_TRUE(machine->StopSlotMachine([&stopCalls] { ++stopCalls; }, 0.25f, 2, 0.25f));
    RunUntilStopped();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], wanted);
    EXPECT_EQ(stopCalls, 1);
    EXPECT_GE(machine->Movement(), m0 + 6 * 0.25f);
}

TEST_F(SlotMachineTest, DestroyedWhileTurningNothingCallsBack) {
    Fill(3);
    ASSERT_TRUE(Start(0.5f));
    Step(10);
    // The auto stop would come after 30 frames, so the machine goes at frame 10 and the 90 frames
    // that follow pass the moment it would have stopped and reported. The machine pointer must not
    // be used from here on.
    Destroy(&machine->GetGameObject());
    Step(90);
    EXPECT_TRUE(reported.empty());
}

/// Counts what the reel tells each of its items.
class RecordingItem final : public SlotMachineItem {
    GRAVIK_OBJECT(RecordingItem, SlotMachineItem)

public:
    void AddedAtIndex(int index) override { addedAt = index; }
    void VisibilityStart() override { ++starts; }
    void VisibilityEnd() override { ++ends; }

    int addedAt = -1;
    int starts = 0;
    int ends = 0;

    // Only the base class's fields are passed to the visitor; the index and the two counters stay
    // out of reflection.
    template <class V> void Reflect(V& v) { SlotMachineItem::Reflect(v); }
};

GRAVIK_REGISTER(RecordingItem, "Testing.RecordingSlotMachineItem")

TEST_F(SlotMachineTest, ItemsHearWhereTheyWereAddedAndEachTimeTheyComeIntoAndOutOfView) {
    RectTransform& templ = UiTests::MakeRect("Recording Item", *machine->movingRectTransform, {0.5f, 1},
                                             {0.5f, 1}, {0.5f, 1}, {0, 0}, {10, 10});
    // The template has to be replaced before Fill, because AddItem hands out clones of it. The
    // static_cast below relies on every loaded item being a RecordingItem.
    machine->item = &templ.GetGameObject().AddComponent<RecordingItem>();
    Step();
    Fill(4);
    std::vector<RecordingItem*> items;
    for (const auto& r : machine->LoadedItems()) items.push_back(static_cast<RecordingItem*>(r.Get()));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(items[static_cast<std::size_t>(k)]->addedAt, k);
    ASSERT_TRUE(Start());
    EXPECT_EQ(items[0]->starts, 1) << "the first item is in view from the start";
    Step(45);
    machine->StopSlotMachine();
    RunUntilStopped();
    int starts = 0, ends = 0;
    for (RecordingItem* i : items) starts += i->starts, ends += i->ends;
    EXPECT_GT(machine->ItemIndex(), 4) << "more than a turn";
    // Landing on index 7 means seven items left the view and eight entered it, counting the one in
    // view at the start. Index 7 of four items is then item 3, which must be the one reported.
    EXPECT_EQ(ends, machine->ItemIndex()) << "one end per item passed";
    EXPECT_EQ(starts, machine->ItemIndex() + 1);
    EXPECT_EQ(items[static_cast<std::size_t>(machine->ItemIndex() % 4)], reported.at(0));
}

struct TargetRow {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits or underscores.
    const char* name;
    float m0;
    float duration;
    int force;
    int expected;
};

class SlotMachineTarget : public ::testing::TestWithParam<TargetRow> {};

// Free: 3.4 + 0.79 is 4.19, which rounds to 4. Forced to item 2 from 3.4, the stop must lie at or
// beyond 3.4 + 6 × 0.25 = 4.9, and the first such index with remainder 2 is 8. Forced to item 5
// from 0.2, the limit is 1.7, so 5 itself will do.
TEST_P(SlotMachineTarget, SixItemsAtTopSpeedTen) {
    const TargetRow& row = GetParam();
    EXPECT_EQ(SlotMachine::StopTarget(row.m0, 10, row.duration, 6, row.force, 0.25f), row.expected);
}

// √10 × 0.25 ≈ 0.79; halves go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(Rows, SlotMachineTarget,
                         ::testing::Values(TargetRow{"Free", 3.4f, 0.25f, -1, 4},
                                           TargetRow{"ForcedAFullTurnOn", 3.4f, 0.25f, 2, 8},
                                           TargetRow{"ForcedAheadInThisTurn", 0.2f, 0.25f, 5, 5},
                                           TargetRow{"HalfDownToEven", 2.5f, 0, -1, 2},
                                           TargetRow{"HalfUpToEven", 3.5f, 0, -1, 4}),
                         [](const ::testing::TestParamInfo<TargetRow>& row) { return row.param.name; });

} // namespace
