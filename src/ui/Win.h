#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Menu.h"

namespace Menus {

/// The player's level counted from 1 (the progress's level + 1), or 1 without a game.
int DisplayedLevelNumber();

/// The win screen: the level number and the multiplier counter that rises as members arrive.
class Win final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Win, BrelkTools::Menus::Menu)

public:
    static constexpr float popScale = 1.5f;

    /// Counter "0", level number from the player's progress.
    void OnShowStart() override;
    /// Counter shows `value` and pops in over `duration`.
    void PopMultiplicator(int value, float duration);

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("text", text);
        v("levelNumberText", levelNumberText);
    }

    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::Text> levelNumberText;

private:
    Platform::Tween pop;
};

} // namespace Menus
