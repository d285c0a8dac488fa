#pragma once

#include "ui/Menu.h"

namespace Menus {

/// A "destroy the targets" hint; its hooks only run the base ones.
class TargetDestroyTuto final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(TargetDestroyTuto, BrelkTools::Menus::Menu)

public:
    void OnShowStart() override { Menu::OnShowStart(); }
    void OnShowEnd() override { Menu::OnShowEnd(); }
    void OnHideStart() override { Menu::OnHideStart(); }
    void OnHideEnd() override { Menu::OnHideEnd(); }

    template <class V> void Reflect(V& v) { Menu::Reflect(v); }
};

} // namespace Menus
