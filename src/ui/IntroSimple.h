#pragma once

#include <functional>

#include "input/FingerTouch.h"
#include "ui/Menu.h"

namespace Menus {

/// Tap to start: the first touch-down after a show calls the continue callback once. It listens
/// to the touch manager from each show (once, however often it is shown) until that first touch,
/// hidden or not meanwhile: a screen hidden before any touch still continues on the next one.
/// Only its destruction ends the listening early.
class IntroSimple final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(IntroSimple, BrelkTools::Menus::Menu)

public:
    using Callback = std::function<void()>;

    void SetContinueCallback(Callback callback) { continueCallback = std::move(callback); }
    /// Stops listening, then calls the continue callback if set.
    void OnTouchDown(const BrelkTools::TouchInput::FingerTouch& finger);
    /// Whether a finger's touch-down lands on a button of the interface (the intro's sound and
    /// vibration switches): such a touch is the button's, not a "tap anywhere".
    static bool TouchOnButton(const BrelkTools::TouchInput::FingerTouch& finger);
    bool IsListening() const { return listening; }

    void OnShowStart() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Menu::Reflect(v); }

    Callback continueCallback;

private:
    void Listen();
    void StopListening();

    bool listening = false;
};

} // namespace Menus
