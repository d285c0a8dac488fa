#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "ui/Menu.h"
#include "ui/MenuList.h"

namespace BrelkTools::Menus {

/// Keeps every menu under its object (found when it wakes, inactive ones included), by name and
/// in order, and the input blocker: a full-screen, fully transparent "Blocker" canvas at sorting
/// order 999999 that swallows every pointer while a block is held (auto-blocked transitions hold
/// one each). A tool-kit singleton: MenuManager::Instance().
class MenuManager final : public Core::DesignPatterns::Singleton<MenuManager> {
    GRAVIK_OBJECT(MenuManager, Core::DesignPatterns::Singleton<MenuManager>)

public:
    static constexpr int blockerSortingOrder = 999999;

    /// Registers `menu` under its ID, snaps its rectangle to anchored position (0, 0) and calls its
    /// Initialize. A second menu with an ID already registered logs an error and is skipped.
    void AddMenu(Menu& menu);
    /// Forgets the menu; the menu itself is not changed.
    void RemoveMenu(Menu& menu);
    /// The menu registered under `name`; null, with an error line, when there is none.
    Menu* GetMenu(std::string_view name) const;

    /// New lists of the registered menus (registration order) that are displayed / shown or
    /// showing / hidden or hiding.
    std::vector<Menu*> DisplayedMenus() const;
    std::vector<Menu*> ShownOrAlmostMenus() const;
    std::vector<Menu*> HiddenOrAlmostMenus() const;

    /// HideImmediately on every menu shown or showing, in order.
    void HideAllMenusImmediately();
    /// Hide (default arguments) on every menu shown or showing; `callback` runs once, after the
    /// last of those hides has finished, or at once when there is none.
    void HideAllMenus(std::function<void()> callback = nullptr);

    void Block();
    /// Releases one block; the blocker goes down when none is left, or at once with `force`.
    void Unblock(bool force = false);
    bool IsBlocked() const { return block > 0; }
    int BlockCount() const { return block; }
    Platform::GameObject* Blocker() const { return blocker.Get(); }

    Transitions::Transition* TransitionIn() const { return transitionIn.Get(); }
    Transitions::Transition* TransitionOut() const { return transitionOut.Get(); }
    const Menus::MenuList& MenuList() const { return menuList; }
    Menus::MenuList& MenuList() { return menuList; }
    const std::map<std::string, Platform::Ref<Menu>, std::less<>>& Menus() const {
        return menusInDictionnary;
    }

    void Awake() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("transitionIn", transitionIn);
        v("transitionOut", transitionOut);
        v("menuList", menuList);
    }

    Platform::Ref<Transitions::Transition> transitionIn;
    Platform::Ref<Transitions::Transition> transitionOut;
    Menus::MenuList menuList;

private:
    template <class P> std::vector<Menu*> Where(P&& predicate) const;

    std::map<std::string, Platform::Ref<Menu>, std::less<>> menusInDictionnary;
    std::vector<Platform::Ref<Menu>> menusInList;
    Platform::Ref<Platform::GameObject> blocker;
    int block = 0;
};

} // namespace BrelkTools::Menus
