/*
 * Writes the displayed level number into its text whenever a show starts, after the base hook has
 * run.
 */
#include "ui/Fail.h"

#include <string>

#include "platform/engine/Serialization.h"
#include "ui/Body.h"
#include "ui/Win.h"

namespace Menus {

using namespace Platform;

GRAVIK_REGISTER(Fail, "Menus.Fail")

void Fail::OnShowStart() {
    Menu::OnShowStart();
    if (Text* t = levelNumberText.Get()) t->SetText(std::to_string(DisplayedLevelNumber()));
}

} // namespace Menus
