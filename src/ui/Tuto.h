#pragma once

#include "input/FingerTouch.h"
#include "ui/Menu.h"

namespace Menus {

/// The steering tutorial: the first touch-down after a show hides it. It listens to the touch
/// manager only while shown (once per show; not after it was switched off or destroyed).
class Tuto final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Tuto, BrelkTools::Menus::Menu)

public:
    /// Stops listening and hides the tutorial (the manager's Tuto, else this screen).
    void OnTouchDown(const BrelkTools::TouchInput::FingerTouch& finger);
    bool IsListening() const { return listening; }

    void OnShowStart() override;
    void OnShowEnd() override;
    void OnHideStart() override;
    void OnHideEnd() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Menu::Reflect(v); }

private:
    void Listen();
    void StopListening();
    bool listening = false;
};

} // namespace Menus
