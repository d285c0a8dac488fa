#pragma once

#include <functional>

#include "input/FingerTouch.h"
#include "ui/Menu.h"

namespace Menus {

/// Tap to start: the first touch-down after a show calls the continue callback once. It listens
/// to the touch manager only while shown: once per show however often it is shown, and no more
/// once the touch came, the screen was switched off or destroyed.
class IntroSimple final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(IntroSimple, BrelkTools::Menus::Menu)

public:
    using Callback = std::function<void()>;

    void SetContinueCallback(Callback callback) { continueCallback = std::move(callback); }
    /// Stops listening, then calls the continue callback if set.
    void OnTouchDown(const BrelkTools::TouchInput::FingerTouch& finger);
    bool IsListening() const { return listening; }

    void OnShowStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Menu::Reflect(v); }

    Callback continueCallback;

private:
    void Listen();
    void StopListening();
    bool listening = false;
};

} // namespace Menus
