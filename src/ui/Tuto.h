#pragma once

#include "input/FingerTouch.h"
#include "ui/Menu.h"

namespace Menus {

/// The steering tutorial: the first touch-down after a show hides it (once it is fully shown when
/// the touch comes during its show). It listens to the touch manager from each show until that
/// first touch, hidden or not meanwhile (a screen hidden before any touch still hears the next
/// one, whose hide then finds it hidden); only its destruction ends the listening early.
class Tuto final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Tuto, BrelkTools::Menus::Menu)

public:
    /// Stops listening and hides the tutorial (the manager's Tuto, else this screen), at once or
    /// when its running show ends.
    void OnTouchDown(const BrelkTools::TouchInput::FingerTouch& finger);
    bool IsListening() const { return listening; }

    void OnShowStart() override;
    void OnShowEnd() override;
    void OnHideStart() override;
    void OnHideEnd() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Menu::Reflect(v); }

private:
    void Listen();
    void StopListening();
    bool listening = false;
};

} // namespace Menus
