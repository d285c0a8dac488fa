#pragma once

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/Menu.h"

namespace Menus {

/// A hatch-to-start intro: shows its prompt and a full-screen button. Its continue callback is
/// kept for the scene; nothing here calls it.
class Intro final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Intro, BrelkTools::Menus::Menu)

public:
    using Callback = std::function<void()>;

    void SetContinueCallback(Callback callback) { continueCallback = std::move(callback); }
    const Callback& ContinueCallback() const { return continueCallback; }
    /// Bound to the full-screen button; does nothing.
    void ButtonHatch() {}

    /// Prompt fully visible, full-screen button active.
    void OnShowStart() override;

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("fullScreenButton", fullScreenButton);
        v("tapToHatch", tapToHatch);
    }

    Platform::Ref<Platform::GameObject> fullScreenButton;
    Callback continueCallback;
    Platform::Ref<Platform::CanvasGroup> tapToHatch;
};

} // namespace Menus
