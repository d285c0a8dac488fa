/*
 * Moves a screen through Hidden, Show, Shown and Hide, animated or at once. Show and Hide choose a
 * transition and give it to RunTransition, whose completion returns to Finish; with no transition
 * they use the immediate versions. The running record holds the callback, the blocking flag and a
 * token that tells a current completion from a stale one. It is emptied before callbacks run, so a
 * callback may start another show or hide. On completion the callback comes before the end hook
 * and event.
 */
#include "ui/Menu.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "ui/Body.h"
#include "ui/MenuManager.h"

namespace BrelkTools::Menus {

using namespace Platform;

GRAVIK_REGISTER(Menu)

namespace {
const bool sceneMethods = [] {
    SceneMethods::Register<Menu>("Show", [](Menu& m) { m.Show(); });
    SceneMethods::Register<Menu>("Hide", [](Menu& m) { m.Hide(); });
    SceneMethods::Register<Menu>("ShowImmediately", [](Menu& m) { m.ShowImmediately(); });
    SceneMethods::Register<Menu>("HideImmediately", [](Menu& m) { m.HideImmediately(); });
    return true;
}();
} // namespace

const std::string& Menu::ID() const {
    return GetGameObject().Name();
}

Body* Menu::GetBody() const {
    return body.Get();
}

void Menu::Initialize() {
    if (showAtInit) {
        ShowImmediately(nullptr, false);
        return;
    }
    // Starting hidden raises no hide hooks or events, unlike HideImmediately.
    state = States::Hidden;
    GetGameObject().SetActive(false);
}

void Menu::Show(Callback callback, bool closeShownMenus, Transitions::Transition* transition,
                bool autoBlock) {
    MenuManager* manager = MenuManager::Instance();
    if (closeShownMenus && manager) manager->HideAllMenus(nullptr);
    // This covers Show, Shown and Hide alike: hooks, events and callback run at once so that a
    // waiting caller goes on, while this branch leaves the state and any running transition alone.
    if (state != States::Hidden) {
        Log::Message("The menu is already shown");
        OnShowStart();
        OnShowStartEvent.Invoke();
        if (callback) callback();
        OnShowEnd();
        OnShowEndEvent.Invoke();
        return;
    }
    // The argument wins over the menu's own transition, which wins over the manager's default.
    Transitions::Transition* chosen = transition ? transition : transitionIn.Get();
    if (!chosen && manager) chosen = manager->TransitionIn();
    if (!chosen) {
        ShowImmediately(std::move(callback), false);
        return;
    }
    state = States::Show;
    // The object is still inactive during this hook, whereas ShowImmediately activates it first,
    // so an override must not depend on either.
    OnShowStart();
    OnShowStartEvent.Invoke();
    GetGameObject().SetActive(true);
    if (autoBlock && manager) manager->Block();
    RunTransition(false, *chosen, std::move(callback), autoBlock);
}

void Menu::Hide(Callback callback, Transitions::Transition* transition, bool autoBlock) {
    // Only a fully shown menu can start hiding. During a show transition this branch just raises
    // the hooks; HideOnceShown is the call that waits.
    if (state != States::Shown) {
        Log::Message("The menu is already hidden");
        OnHideStart();
        OnHideStartEvent.Invoke();
        if (callback) callback();
        OnHideEnd();
        OnHideEndEvent.Invoke();
        return;
    }
    MenuManager* manager = MenuManager::Instance();
    Transitions::Transition* chosen = transition ? transition : transitionOut.Get();
    if (!chosen && manager) chosen = manager->TransitionOut();
    if (!chosen) {
        HideImmediately(std::move(callback));
        return;
    }
    state = States::Hide;
    OnHideStart();
    OnHideStartEvent.Invoke();
    if (autoBlock && manager) manager->Block();
    RunTransition(true, *chosen, std::move(callback), autoBlock);
}

void Menu::RunTransition(bool hide, Transitions::Transition& transition, Callback callback, bool autoBlock) {
    std::uint64_t token = ++nextToken;
    // The record must be in place before Play, because a zero-length transition can call Finish
    // from inside it.
    running = Running{true, hide, autoBlock, token, std::move(callback), {}, &transition};
    // The completion holds a Ref instead of a bare pointer, so it does nothing once the menu is
    // gone.
    Ref<Menu> self(this);
    transition.Play(*this, [self, token] {
        if (Menu* m = self.Get()) m->Finish(token);
    });
    // The sequence may already have finished (a zero-length transition).
    if (running.active && running.token == token) running.sequence = transition.playSequence;
}

void Menu::Finish(std::uint64_t token) {
    // If transition 4 was stopped and 5 is running, a late completion of 4 finds token 5 and is
    // ignored.
    if (!running.active || running.token != token) return;
    Running done = std::move(running);
    running = Running{};
    MenuManager* manager = MenuManager::Instance();
    if (done.hide) {
        state = States::Hidden;
        GetGameObject().SetActive(false);
        if (Transitions::Transition* t = done.transition.Get()) t->SetToFrom(*this);
        if (done.autoBlock && manager) manager->Unblock(false);
        if (done.callback) done.callback();
        OnHideEnd();
        OnHideEndEvent.Invoke();
    } else {
        state = States::Shown;
        if (done.autoBlock && manager) manager->Unblock(false);
        if (done.callback) done.callback();
        OnShowEnd();
        OnShowEndEvent.Invoke();
        // The state is checked again because the callback or the end hooks may already have hidden
        // the menu.
        if (hidePending && state == States::Shown) {
            hidePending = false;
            Hide(std::move(pendingHideCallback));
            pendingHideCallback = nullptr;
        }
    }
}

void Menu::HideOnceShown(Callback callback) {
    // Only one request is kept: a second call during the same show replaces the first one's
    // callback.
    if (state == States::Show && running.active && !running.hide) {
        hidePending = true;
        pendingHideCallback = std::move(callback);
        return;
    }
    Hide(std::move(callback));
}

void Menu::StopRunning() {
    if (!running.active) return;
    // An interrupted transition still gets its callback, but not its end hook or event. The block
    // is released and the record emptied before that call, and the caller sets the new state
    // afterwards.
    Running stopped = std::move(running);
    running = Running{};
    stopped.sequence.Kill(false);
    if (stopped.hide)
        if (Transitions::Transition* t = stopped.transition.Get()) t->SetToFrom(*this);
    if (stopped.autoBlock)
        if (MenuManager* manager = MenuManager::Instance()) manager->Unblock(false);
    if (stopped.callback) stopped.callback();
}

void Menu::OnDestroy() {
    Behaviour::OnDestroy();
    if (!running.active) return;
    Running stopped = std::move(running);
    running = Running{};
    stopped.sequence.Kill(false);
    // The manager can outlive this menu, so its block is released here; the callback is dropped
    // without being called.
    if (stopped.autoBlock)
        if (MenuManager* manager = MenuManager::Instance()) manager->Unblock(false);
}

void Menu::ShowImmediately(Callback callback, bool closeShownMenus) {
    if (closeShownMenus)
        if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenusImmediately();
    // A hide requested during an earlier show is cancelled, so it cannot act on this newer one.
    hidePending = false;
    pendingHideCallback = nullptr;
    StopRunning();
    state = States::Shown;
    GetGameObject().SetActive(true);
    OnShowStart();
    OnShowStartEvent.Invoke();
    if (callback) callback();
    OnShowEnd();
    OnShowEndEvent.Invoke();
}

void Menu::HideImmediately(Callback callback) {
    hidePending = false;
    pendingHideCallback = nullptr;
    StopRunning();
    state = States::Hidden;
    // The hide hooks run on an inactive object here, while Hide calls OnHideStart before its
    // transition, with the object not yet deactivated.
    GetGameObject().SetActive(false);
    OnHideStart();
    OnHideStartEvent.Invoke();
    if (callback) callback();
    OnHideEnd();
    OnHideEndEvent.Invoke();
}

} // namespace BrelkTools::Menus
