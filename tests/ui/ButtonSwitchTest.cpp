/*
 * Exercises a two-state switch, which swaps an image's sprite and raises an event, and a dropdown,
 * which shows and hides a list of objects. Each fixture builds its widget in the constructor, so a
 * test starts with the references set and the state false. The tests then flip the widget by
 * direct calls, by a call by name or by disabling and enabling it, and read back sprites, raised
 * values and active flags.
 */
#include "ui/ButtonSwitch.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneEvent.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/EasyDropdown.h"

using namespace Platform;
using BrelkTools::Menus::Foundations::ButtonSwitch;
using BrelkTools::Menus::Foundations::EasyDropdown;

namespace {

class ButtonSwitchTest : public Testing::EngineTest {
protected:
    ButtonSwitchTest() {
        GameObject& go = Make("Switch");
        image = &go.AddComponent<Image>();
        button = &go.AddComponent<ButtonSwitch>();
        button->image = image;
        button->spriteFalse = "Off";
        button->spriteTrue = "On";
        // Keeps the raised values in order, so a silent state change, which appends nothing, can
        // be told from a real switch.
        button->OnSwitch.Add([this](bool v) { raised.push_back(v); });
    }
    Image* image = nullptr;
    ButtonSwitch* button = nullptr;
    std::vector<bool> raised;
};

TEST_F(ButtonSwitchTest, SwitchTwiceRaisesTrueThenFalseWithTheMatchingSprites) {
    button->Switch();
    EXPECT_EQ(image->Sprite(), "On");
    button->Switch();
    EXPECT_EQ(image->Sprite(), "Off");
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(ButtonSwitchTest, SettingTheStateShowsItsSpriteWithoutAnEvent) {
    button->InitializeState(true);
    EXPECT_TRUE(button->State());
    EXPECT_EQ(image->Sprite(), "On");
    ASSERT_TRUE(SceneMethods::Call(*button, "SetState", false));
    EXPECT_EQ(image->Sprite(), "Off");
    EXPECT_TRUE(raised.empty());
    ASSERT_TRUE(SceneMethods::Call(*button, "Switch"));
    // SetState had silently brought the state back to false, so this flip raises true: the event
    // carries the new state.
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    button->image = nullptr;
    button->Switch();
    EXPECT_EQ(raised.size(), 2u) << "without an image it still switches";
}

class EasyDropdownTest : public Testing::EngineTest {
protected:
    EasyDropdownTest() {
        dropdown = &Make("Dropdown").AddComponent<EasyDropdown>();
        for (auto* name : {"A", "B"}) {
            GameObject& item = Make(name);
            items.push_back(&item);
            dropdown->AddItem(&item);
            // The second add of the same object must be ignored: four calls leave two entries.
            dropdown->AddItem(&item);
        }
    }
    bool AnyShown() const {
        for (GameObject* i : items)
            if (i->ActiveSelf()) return true;
        return false;
    }
    EasyDropdown* dropdown = nullptr;
    std::vector<GameObject*> items;
};

TEST_F(EasyDropdownTest, ItemsAreKeptOnceAndTheSwitchShowsAndHidesThem) {
    EXPECT_EQ(dropdown->items.size(), 2u);
    dropdown->ButtonSwitch();
    EXPECT_TRUE(dropdown->State());
    EXPECT_TRUE(items[0]->ActiveSelf() && items[1]->ActiveSelf());
    // Removed while shown, the item is out of reach of the next switch, which hides only what is
    // still listed.
    dropdown->RemoveItem(items[1]);
    dropdown->ButtonSwitch();
    EXPECT_FALSE(items[0]->ActiveSelf());
    EXPECT_TRUE(items[1]->ActiveSelf()) << "no longer in the list";
}

TEST_F(EasyDropdownTest, ReEnablingHidesTheItemsAndTheNextSwitchKeepsThemHidden) {
    dropdown->ButtonSwitch();
    ASSERT_TRUE(dropdown->State());
    dropdown->SetEnabled(false);
    dropdown->SetEnabled(true);
    EXPECT_FALSE(AnyShown());
    EXPECT_TRUE(dropdown->State()) << "the flag is left as it was";
    // The flag is still true although the items are hidden, so this switch turns it to false and
    // hides them again. It takes one more switch to show them.
    dropdown->ButtonSwitch();
    EXPECT_FALSE(dropdown->State());
    EXPECT_FALSE(AnyShown());
    Destroy(items[0]);
    // The step lets the destruction take effect before the next switch. items still holds the old
    // pointer, so AnyShown must not be called from here on.
    Step();
    dropdown->ButtonSwitch();
    EXPECT_TRUE(items[1]->ActiveSelf()) << "an item gone is skipped";
}

} // namespace
