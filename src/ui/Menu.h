#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneEvent.h"
#include "platform/tween/Tween.h"
#include "ui/Transition.h"

namespace BrelkTools::Menus {

class Body;

/// A screen of the interface, on a child object of the interface root, kept by the MenuManager
/// under its object's name. Shown and hidden independently of the others, with a transition
/// (the argument, else the menu's, else the manager's) or at once.
///
/// Hook and callback order: a show runs OnShowStart, OnShowStartEvent, then (after the transition)
/// the caller's callback, OnShowEnd and OnShowEndEvent; a hide the same with the hide hooks. A show
/// of a menu that is not Hidden, or a hide of one that is not Shown, logs "The menu is already
/// shown" / "The menu is already hidden" and runs hooks, events and callback at once without
/// changing anything. The object is active exactly while the state is Show, Shown or Hide.
///
/// ShowImmediately or HideImmediately during a running transition stops it (its block is
/// released and its caller's callback is called, without the end hooks), so state and activity
/// agree; an interrupted hide first puts the body back at its transition's start pose.
///
/// Scene events may call "Show", "Hide", "ShowImmediately" and "HideImmediately" (default
/// arguments) on a menu.
class Menu : public Platform::Behaviour {
    GRAVIK_OBJECT(Menu, Platform::Behaviour)

public:
    enum class States { NotInit, Hidden, Hide, Shown, Show };
    using Callback = std::function<void()>;

    States State() const { return state; }
    /// The name of the menu's object: its key in the manager.
    const std::string& ID() const;
    bool IsDisplayed() const { return state > States::Hidden; }
    bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
    bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
    Body* GetBody() const;

    void Show(Callback callback = nullptr, bool closeShownMenus = false,
              Transitions::Transition* transition = nullptr, bool autoBlock = true);
    void Hide(Callback callback = nullptr, Transitions::Transition* transition = nullptr,
              bool autoBlock = true);
    void ShowImmediately(Callback callback = nullptr, bool closeShownMenus = false);
    void HideImmediately(Callback callback = nullptr);
    /// Hide (default transition, auto-block) that a running show does not swallow: while the
    /// state is Show the hide is kept and starts as soon as the show has ended (after its
    /// OnShowEnd hook and event), with `callback` then; in any other state it is Hide(callback).
    /// A later ShowImmediately or HideImmediately drops a kept hide (its callback is not run).
    void HideOnceShown(Callback callback = nullptr);
    /// A hide is kept for the end of the running show.
    bool HidePending() const { return hidePending; }

    /// Called by the manager at registration: shows at once with showAtInit, else hides (state
    /// Hidden, object inactive).
    virtual void Initialize();

    /// A menu destroyed during a transition ends it there: its block is released, its sequence
    /// killed; the caller's callback and the end hooks are not run (the screen is gone).
    void OnDestroy() override;

    /// Screen hooks (empty here); an override calls the base first.
    virtual void OnShowStart() {}
    virtual void OnShowEnd() {}
    virtual void OnHideStart() {}
    virtual void OnHideEnd() {}

    /// Bindable in the scene ("OnShowStartEvent": {"calls": [...]}) and in code (Add).
    Platform::SceneEvent<> OnShowStartEvent;
    Platform::SceneEvent<> OnShowEndEvent;
    Platform::SceneEvent<> OnHideStartEvent;
    Platform::SceneEvent<> OnHideEndEvent;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("transitionIn", transitionIn);
        v("transitionOut", transitionOut);
        v("showAtInit", showAtInit);
        v("body", body);
        v("OnShowStartEvent", OnShowStartEvent);
        v("OnShowEndEvent", OnShowEndEvent);
        v("OnHideStartEvent", OnHideStartEvent);
        v("OnHideEndEvent", OnHideEndEvent);
    }

    Platform::Ref<Transitions::Transition> transitionIn;
    Platform::Ref<Transitions::Transition> transitionOut;
    bool showAtInit = false;
    Platform::Ref<Body> body;

private:
    struct Running {
        bool active = false;
        bool hide = false;
        bool autoBlock = false;
        std::uint64_t token = 0;
        Callback callback;
        Platform::Tween sequence;
        Platform::Ref<Transitions::Transition> transition;
    };
    void RunTransition(bool hide, Transitions::Transition& transition, Callback callback, bool autoBlock);
    void Finish(std::uint64_t token);
    void StopRunning();
    void SetState(States value) { state = value; }

    States state = States::NotInit;
    Running running;
    bool hidePending = false;
    Callback pendingHideCallback;
    std::uint64_t nextToken = 0;
};

} // namespace BrelkTools::Menus

GRAVIK_ENUM_NAMES(BrelkTools::Menus::Menu::States, {BrelkTools::Menus::Menu::States::NotInit, "NotInit"},
                  {BrelkTools::Menus::Menu::States::Hidden, "Hidden"},
                  {BrelkTools::Menus::Menu::States::Hide, "Hide"},
                  {BrelkTools::Menus::Menu::States::Shown, "Shown"},
                  {BrelkTools::Menus::Menu::States::Show, "Show"});
