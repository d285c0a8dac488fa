#pragma once

#include "platform/engine/Object.h"
#include "ui/Menu.h"

namespace BrelkTools::Menus {

/// The game's screens, one reference each, filled in the scene. Game code reaches a screen as
/// MenuManager::Instance()->MenuList().Win().
struct MenuList {
    Platform::Ref<Menu> background;
    Platform::Ref<Menu> fail;
    Platform::Ref<Menu> inGame;
    Platform::Ref<Menu> intro;
    Platform::Ref<Menu> introSimple;
    Platform::Ref<Menu> miniGameFight;
    Platform::Ref<Menu> targetDestroyTuto;
    Platform::Ref<Menu> tuto;
    Platform::Ref<Menu> win;

    Menu* Background() const { return background.Get(); }
    Menu* Fail() const { return fail.Get(); }
    Menu* InGame() const { return inGame.Get(); }
    Menu* Intro() const { return intro.Get(); }
    Menu* IntroSimple() const { return introSimple.Get(); }
    Menu* MiniGameFight() const { return miniGameFight.Get(); }
    Menu* TargetDestroyTuto() const { return targetDestroyTuto.Get(); }
    Menu* Tuto() const { return tuto.Get(); }
    Menu* Win() const { return win.Get(); }

    template <class V> void Reflect(V& v) {
        v("background", background);
        v("fail", fail);
        v("inGame", inGame);
        v("intro", intro);
        v("introSimple", introSimple);
        v("miniGameFight", miniGameFight);
        v("targetDestroyTuto", targetDestroyTuto);
        v("tuto", tuto);
        v("win", win);
    }
};

} // namespace BrelkTools::Menus
