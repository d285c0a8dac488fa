/*
 * Resets the prompt to full alpha and reactivates the button at each show start, skipping a
 * reference that is empty.
 */
#include "ui/Intro.h"

#include "platform/engine/Serialization.h"
#include "ui/Body.h"

namespace Menus {

using namespace Platform;

GRAVIK_REGISTER(Intro, "Menus.Intro")

void Intro::OnShowStart() {
    Menu::OnShowStart();
    if (CanvasGroup* prompt = tapToHatch.Get()) prompt->SetAlpha(1);
    if (GameObject* button = fullScreenButton.Get()) button->SetActive(true);
}

} // namespace Menus
