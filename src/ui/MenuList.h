#pragma once

#include "platform/engine/Object.h"
#include "ui/Background.h"
#include "ui/Fail.h"
#include "ui/InGame.h"
#include "ui/Intro.h"
#include "ui/IntroSimple.h"
#include "ui/Menu.h"
#include "ui/MiniGameFight.h"
#include "ui/TargetDestroyTuto.h"
#include "ui/Tuto.h"
#include "ui/Win.h"

namespace BrelkTools::Menus {

/// The game's screens, one reference each, filled in the scene. Game code reaches a screen as
/// MenuManager::Instance()->MenuList().Win(). Each is typed as its screen; an accessor is null
/// when the scene leaves it empty.
struct MenuList {
    Platform::Ref<::Menus::Background> background;
    Platform::Ref<::Menus::Fail> fail;
    Platform::Ref<::Menus::InGame> inGame;
    Platform::Ref<::Menus::Intro> intro;
    Platform::Ref<::Menus::IntroSimple> introSimple;
    Platform::Ref<::Menus::MiniGameFight> miniGameFight;
    Platform::Ref<::Menus::TargetDestroyTuto> targetDestroyTuto;
    Platform::Ref<::Menus::Tuto> tuto;
    Platform::Ref<::Menus::Win> win;

    ::Menus::Background* Background() const { return background.Get(); }
    ::Menus::Fail* Fail() const { return fail.Get(); }
    ::Menus::InGame* InGame() const { return inGame.Get(); }
    ::Menus::Intro* Intro() const { return intro.Get(); }
    ::Menus::IntroSimple* IntroSimple() const { return introSimple.Get(); }
    ::Menus::MiniGameFight* MiniGameFight() const { return miniGameFight.Get(); }
    ::Menus::TargetDestroyTuto* TargetDestroyTuto() const { return targetDestroyTuto.Get(); }
    ::Menus::Tuto* Tuto() const { return tuto.Get(); }
    ::Menus::Win* Win() const { return win.Get(); }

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
