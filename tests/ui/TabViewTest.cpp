/*
 * Checks that a TabView shows one page at a time and makes the shown tab's button unusable. The
 * fixture fills in the tabs while the view is inactive and then wakes it, which selects the first
 * tab. Tests switch tabs by simulated touches, by a method call by name or directly, then compare
 * the current index with the pages and buttons.
 */
#include "ui/TabView.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::MenuFoundations::Tab;
using BrelkTools::MenuFoundations::TabView;

namespace {

/// Three tab buttons side by side at the bottom of the screen, each with its page.
class TabViewTest : public Testing::EngineTest {
protected:
    TabViewTest() {
        Canvas& canvas = UiTests::MakeCanvas();
        // Created inactive so that the view wakes only after its list of tabs is complete.
        GameObject& viewObject = GameObject::CreateInactive("Tabs", &canvas.GetTransform());
        viewObject.AddComponent<RectTransform>();
        view = &viewObject.AddComponent<TabView>();
        for (int i = 0; i < 3; ++i) {
            Tab tab;
            // The centres lie 300 apart and the buttons are 200 wide, so a tap in the middle of
            // one cannot touch its neighbour.
            RectTransform& b = UiTests::MakeBox("Button " + std::to_string(i), canvas,
                                                {-300.0f + 300 * i, -700}, {200, 100});
            tab.button = &b.GetGameObject().AddComponent<Button>();
            tab.content = &Make("Page " + std::to_string(i), &canvas.GetTransform());
            view->tabs.push_back(tab);
        }
        viewObject.SetActive(true);
        Step();
    }
    bool Shown(int i) const { return view->tabs[static_cast<std::size_t>(i)].content->ActiveSelf(); }
    bool Clickable(int i) const { return view->tabs[static_cast<std::size_t>(i)].button->Interactable(); }
    /// Taps the i-th button with a finger.
    void Tap(int i) {
        Rect r = UiTests::ScreenRect(
            *view->tabs[static_cast<std::size_t>(i)].button->GetGameObject().GetComponent<RectTransform>());
        auto& input = GetEngine().Get<InputSystem>();
        // The press and the release are fed in separate frames, so the UI sees the finger go down
        // before it lifts. Going through the input system also lets a button that is not
        // interactable ignore the tap.
        input.FeedFinger(3, TouchPhase::Began, r.x + r.width / 2, r.y + r.height / 2);
        Step();
        input.FeedFinger(3, TouchPhase::Ended, r.x + r.width / 2, r.y + r.height / 2);
        Step();
    }

    TabView* view = nullptr;
};

TEST_F(TabViewTest, TheFirstTabShowsWhenTheViewWakes) {
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Clickable(0));
    EXPECT_TRUE(Clickable(1));
    EXPECT_EQ(view->Current(), 0);
    // The fixture never sets tabView, so the view itself must have filled in this link on waking.
    EXPECT_EQ(view->tabs[1].tabView.Get(), view);
}

TEST_F(TabViewTest, ClickingATabButtonShowsItAndHidesTheOthers) {
    Tap(2);
    EXPECT_EQ(view->Current(), 2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Clickable(2));
    EXPECT_TRUE(Clickable(0));
    Tap(2);
    EXPECT_EQ(view->Current(), 2) << "the shown tab's button cannot be used";
    // Calls the method by its name with an argument, and the result tells whether the call was
    // made.
    ASSERT_TRUE(SceneMethods::Call(*view, "SwitchToTab", 1));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
}

TEST_F(TabViewTest, AnIndexOutOfRangeWarnsAndChangesNothing) {
    LogCapture log;
    // Valid indices are 0 to 2, so these two lie beyond either end; each logs one warning and the
    // first page stays shown.
    view->SwitchToTab(7);
    view->SwitchToTab(-1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no tab"), 2);
    EXPECT_EQ(view->Current(), 0);
    EXPECT_TRUE(Shown(0));
}

} // namespace
