#pragma once

#include "platform/ui/Text.h"
#include "ui/Menu.h"

namespace Menus {

/// The fail screen: the level number (the same level is played again).
class Fail final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Fail, BrelkTools::Menus::Menu)

public:
    void OnShowStart() override;

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("levelNumberText", levelNumberText);
    }

    Platform::Ref<Platform::Text> levelNumberText;
};

} // namespace Menus
