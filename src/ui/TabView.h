#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Button.h"

namespace BrelkTools::MenuFoundations {

class TabView;

/// One tab: the button that opens it and the content it shows.
struct Tab {
    /// The owning view, set when the view wakes.
    Platform::Ref<TabView> tabView;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::GameObject> content;

    /// Remembers the view, makes the button's click switch the view to this tab, and hides.
    void Initialize(TabView& view);
    /// The button stops being interactable, the content shows. Missing parts are skipped.
    void Show();
    /// The button becomes interactable, the content hides.
    void Hide();

    template <class V> void Reflect(V& v) {
        v("tabView", tabView);
        v("button", button);
        v("content", content);
    }
};

/// A row of tabs of which one is shown at a time; the first one when the view wakes. Scene
/// calls: "SwitchToTab" (int, the tab's index).
class TabView final : public Platform::Behaviour {
    GRAVIK_OBJECT(TabView, Platform::Behaviour)

public:
    /// Shows `tab` and hides every other one. A tab not of this view is shown all the same.
    void SwitchToTab(Tab& tab);
    /// The tab at `index`; an index out of range logs a warning and changes nothing.
    void SwitchToTab(int index);
    /// The index of the tab shown last, -1 before any.
    int Current() const { return current; }

    void Awake() override;

    std::vector<Tab> tabs;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("tabs", tabs);
    }

private:
    int current = -1;
};

} // namespace BrelkTools::MenuFoundations
