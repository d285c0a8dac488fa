/*
 * Shows the content of one tab at a time and keeps the open tab's button disabled. Waking hides
 * every tab and hooks up its button, then opens the first. Clicks, scene calls and code all end in
 * SwitchToTab(Tab&), which hides the others and records the index.
 */
#include "ui/TabView.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::MenuFoundations {

using namespace Platform;

GRAVIK_REGISTER(TabView, "BrelkTools.MenuFoundations.TabView")

namespace {
const bool sceneMethods = [] {
    SceneMethods::Register<TabView, int>("SwitchToTab", [](TabView& t, int index) { t.SwitchToTab(index); });
    return true;
}();
} // namespace

void Tab::Initialize(TabView& view) {
    tabView = &view;
    if (Button* b = button.Get()) {
        // The tab is found again by its button at click time: the list may have been edited since.
        Ref<Button> self = b;
        b->onClick.Add(
            [&view, self] {
                // The handler holds no pointer to the Tab, because tabs are vector elements and
                // move when the vector reallocates.
                for (Tab& t : view.tabs)
                    if (t.button.Get() == self.Get()) {
                        view.SwitchToTab(t);
                        return;
                    }
            },
            &view);
    }
    Hide();
}

void Tab::Show() {
    if (Button* b = button.Get()) b->SetInteractable(false);
    if (GameObject* c = content.Get()) c->SetActive(true);
}

void Tab::Hide() {
    if (Button* b = button.Get()) b->SetInteractable(true);
    if (GameObject* c = content.Get()) c->SetActive(false);
}

void TabView::Awake() {
    Behaviour::Awake();
    for (Tab& t : tabs) t.Initialize(*this);
    if (!tabs.empty()) SwitchToTab(tabs.front());
}

void TabView::SwitchToTab(Tab& tab) {
    current = -1;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Tabs are compared by address, so a copy of a listed tab does not count as that tab and
        // leaves `current` at -1.
        if (&tabs[i] == &tab) {
            current = static_cast<int>(i);
            continue;
        }
        tabs[i].Hide();
    }
    // Showing comes after all the hiding, so content shared by two tabs ends up visible.
    tab.Show();
}

void TabView::SwitchToTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) {
        Log::Warning("Tab view '{}': no tab {} (it has {})", GetGameObject().Name(), index, tabs.size());
        return;
    }
    SwitchToTab(tabs[static_cast<std::size_t>(index)]);
}

} // namespace BrelkTools::MenuFoundations
