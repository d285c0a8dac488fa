/*
 * Registers the menus below its object by object name and answers lookups by name or display
 * state. Awake initialises each menu found, then builds a blocker object that starts inactive.
 * Menus call back during their transitions: Block and Unblock keep a count, and the blocker stays
 * up until it returns to zero. Hiding all menus with transitions uses a shared countdown to learn
 * when the last one is done.
 */
#include "ui/MenuManager.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Menus {

using namespace Platform;

GRAVIK_REGISTER(MenuManager)

void MenuManager::Awake() {
    Base::Awake();
    // If the base call marked this manager for destruction, no menu is registered and no blocker
    // is made.
    if (IsDestroying()) return;
    std::vector<Menu*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    for (Menu* menu : found) AddMenu(*menu);

    GameObject& go = GameObject::Create("Blocker", &GetTransform());
    auto& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(blockerSortingOrder);
    // Its own root even under another canvas, so it covers the screen above everything.
    canvas.SetOverrideSorting(true);
    go.AddComponent<GraphicRaycaster>();
    go.AddComponent<Image>().SetColor(Color(0, 0, 0, 0));
    go.SetActive(false);
    blocker = &go;
}

void MenuManager::AddMenu(Menu& menu) {
    const std::string& id = menu.ID();
    // An entry whose menu is gone does not count as a duplicate; it is overwritten below.
    if (auto it = menusInDictionnary.find(id); it != menusInDictionnary.end() && it->second) {
        Log::Error("MenuManager.AddMenu: a menu named '{}' is already registered; the later one is skipped",
                   id);
        return;
    }
    menusInDictionnary[id] = &menu;
    menusInList.emplace_back(&menu);
    if (RectTransform* rt = RectTransform::Of(menu.GetGameObject())) rt->SetAnchoredPosition({0, 0});
    // Comes last, so hooks run by a menu shown at initialisation can already find it in the
    // manager.
    menu.Initialize();
}

void MenuManager::RemoveMenu(Menu& menu) {
    // The pointer check matters for a menu skipped as a duplicate: removing it must not erase the
    // registered one of the same name.
    if (auto it = menusInDictionnary.find(menu.ID());
        it != menusInDictionnary.end() && it->second.Get() == &menu)
        menusInDictionnary.erase(it);
    std::erase_if(menusInList, [&](const Ref<Menu>& m) { return m.Get() == &menu; });
}

Menu* MenuManager::GetMenu(std::string_view name) const {
    auto it = menusInDictionnary.find(name);
    if (it == menusInDictionnary.end() || !it->second) {
        Log::Error("MenuManager.GetMenu: no menu named '{}'", name);
        return nullptr;
    }
    return it->second.Get();
}

template <class P> std::vector<Menu*> MenuManager::Where(P&& predicate) const {
    std::vector<Menu*> out;
    for (const Ref<Menu>& ref : menusInList)
        if (Menu* m = ref.Get(); m && predicate(*m)) out.push_back(m);
    return out;
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
    return Where([](const Menu& m) { return m.IsDisplayed(); });
}
std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
    return Where([](const Menu& m) { return m.IsShownOrAlmost(); });
}
std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
    return Where([](const Menu& m) { return m.IsHiddenOrAlmost(); });
}

void MenuManager::HideAllMenusImmediately() {
    for (Menu* m : ShownOrAlmostMenus()) m->HideImmediately(nullptr);
}

void MenuManager::HideAllMenus(std::function<void()> callback) {
    std::vector<Menu*> shown = ShownOrAlmostMenus();
    if (shown.empty()) {
        if (callback) callback();
        return;
    }
    // Counted before any hide starts, so hides that finish at once cannot end the count early.
    struct Countdown {
        int pending = 0;
        std::function<void()> callback;
    };
    // Shared because the hides may finish long after this function returns. With three menus,
    // pending starts at 3 and the third completion runs the callback.
    auto countdown =
        std::make_shared<Countdown>(Countdown{static_cast<int>(shown.size()), std::move(callback)});
    // Held as references, since hooks run by one hide may destroy a menu later in the list.
    std::vector<Ref<Menu>> refs(shown.begin(), shown.end());
    for (const Ref<Menu>& ref : refs) {
        Menu* m = ref.Get();
        if (!m) {
            --countdown->pending;
            continue;
        }
        m->Hide([countdown] {
            if (--countdown->pending > 0 || !countdown->callback) return;
            // Moved out and cleared before the call, so it cannot run a second time.
            auto run = std::move(countdown->callback);
            countdown->callback = nullptr;
            run();
        });
    }
    // Needed when the last menus were gone: of two, the first hides at once (2 to 1), the second
    // is missing (1 to 0), and no hide is left to report.
    if (countdown->pending <= 0 && countdown->callback) {
        auto run = std::move(countdown->callback);
        countdown->callback = nullptr;
        run();
    }
}

void MenuManager::Block() {
    ++block;
    if (GameObject* b = blocker.Get()) b->SetActive(true);
}

void MenuManager::Unblock(bool force) {
    // With two blocks, the first release leaves 1 and the blocker stays; the second reaches 0 and
    // drops it. A surplus release is reset from -1 to 0, so the next Block counts from 1 again.
    --block;
    if (block <= 0 || force) {
        block = 0;
        if (GameObject* b = blocker.Get()) b->SetActive(false);
    }
}

} // namespace BrelkTools::Menus
