/*
 * Connects five buttons to sample calls of the camera and shake code. Enabling the panel
 * subscribes the handlers and disabling it removes them, so clicks reach the handlers only in
 * between. The handlers keep no state: each looks up what it needs at the click and does nothing
 * when that is absent.
 */
#include "cameras/CameraManagerExampleUI.h"

#include "cameras/CameraManager.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::CameraManager {

GRAVIK_REGISTER(CameraManagerExampleUI)

using namespace Platform;

void CameraManagerExampleUI::OnClickDefaultTransition() {
    if (managedCamera) managedCamera->Transition();
}

void CameraManagerExampleUI::OnClickOverrideTransition() {
    CameraManager* m = CameraManager::Instance();
    if (!m) return;
    // Index 1 is the second live camera in registration order. An unset override arrives as null,
    // which makes the manager use its default transition. The callback is spelled out because this
    // overload has no default for it.
    if (ManagedCamera* target = m->GetManagedCamera(1)) target->Transition(overrideTransition.Get(), nullptr);
}

void CameraManagerExampleUI::OnClickSpeedTransition() {
    CameraManager* m = CameraManager::Instance();
    if (!m) return;
    // The duration follows from the distance: 10 units away at speed 5 takes 2 s, with no upper
    // limit.
    if (ManagedCamera* target = m->GetManagedCamera("Sphere")) target->TransitionBySpeed(5.0f);
}

void CameraManagerExampleUI::OnClickShortenTransition() {
    if (CameraManager* m = CameraManager::Instance())
        m->UpdateCurrentTransitionDuration(0.1f, CameraTransition::UpdateDurationTypes::Both);
}

void CameraManagerExampleUI::OnClickShake() {
    if (shake) shake->Play();
}

void CameraManagerExampleUI::OnEnable() {
    if (Button* b = buttonDefaultTransition.Get())
        b->onClick.Add(this, &CameraManagerExampleUI::OnClickDefaultTransition);
    if (Button* b = buttonOverrideTransition.Get())
        b->onClick.Add(this, &CameraManagerExampleUI::OnClickOverrideTransition);
    if (Button* b = buttonSpeedTransition.Get())
        b->onClick.Add(this, &CameraManagerExampleUI::OnClickSpeedTransition);
    if (Button* b = buttonShortenTransition.Get())
        b->onClick.Add(this, &CameraManagerExampleUI::OnClickShortenTransition);
    if (Button* b = buttonShake.Get()) b->onClick.Add(this, &CameraManagerExampleUI::OnClickShake);
}

// Must mirror OnEnable pair by pair, or a handler left behind would be added again at the next
// enable. The button fields are read afresh, so replacing one while the panel is enabled leaves
// the old button subscribed.
void CameraManagerExampleUI::OnDisable() {
    if (Button* b = buttonDefaultTransition.Get())
        b->onClick.Remove(this, &CameraManagerExampleUI::OnClickDefaultTransition);
    if (Button* b = buttonOverrideTransition.Get())
        b->onClick.Remove(this, &CameraManagerExampleUI::OnClickOverrideTransition);
    if (Button* b = buttonSpeedTransition.Get())
        b->onClick.Remove(this, &CameraManagerExampleUI::OnClickSpeedTransition);
    if (Button* b = buttonShortenTransition.Get())
        b->onClick.Remove(this, &CameraManagerExampleUI::OnClickShortenTransition);
    if (Button* b = buttonShake.Get()) b->onClick.Remove(this, &CameraManagerExampleUI::OnClickShake);
}

} // namespace BrelkTools::CameraManager
