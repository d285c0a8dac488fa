#pragma once

#include <memory>

#include "input/TouchManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace BrelkTools::TouchInput {

/// The app's one touch-input component: while input is active it runs the touch manager every
/// frame. A newer handler replaces an older one (the older one's object is destroyed).
class TouchInputHandler final : public Platform::Behaviour {
    GRAVIK_OBJECT(TouchInputHandler, Platform::Behaviour)

public:
    enum class CursorMode { NAV3D, MENU };

    /// The current handler, or null.
    static TouchInputHandler* INSTANCE();
    /// The app's touch manager, made on first use with the handler's settings and kept for the
    /// rest of the run (it outlives handler replacement and keeps the first settings). Reached
    /// before any handler exists, it logs an error and is made with default settings, which the
    /// first handler to wake then replaces with its own.
    static TouchManager& TOUCH_MANAGER();
    /// Whether SetCursorMode acts.
    static inline bool USE_CURSOR_MODE = false;

    bool IsInputActive() const { return isInputActive; }
    bool PlayerControllerReady() const { return true; }
    /// The settings asset set in the scene (may be empty).
    TouchManagerSettings* Settings() const { return settings.Get(); }
    /// Sets the settings asset (before the touch manager is first used: it keeps the first ones).
    void SetSettings(TouchManagerSettings* value) { settings = value; }

    /// Stops a pending delayed activation, then sets whether input is active.
    void SetActive(bool value);
    /// Stops a pending delayed activation and runs SetActive(value) after `delay` seconds of game
    /// time.
    void SetActiveWithDelay(bool value, float delay);
    /// SetActive(true).
    void Initialise();
    /// Nothing to reset.
    void ResetControls() {}
    /// With USE_CURSOR_MODE: locks the platform cursor for NAV3D, frees it for MENU.
    void SetCursorMode(CursorMode mode);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("Settings", settings);
        v("autoEnabledOnStart", autoEnabledOnStart);
    }

    bool autoEnabledOnStart = false;

private:
    void StopPending();
    Platform::Routine ActivateLater(bool value, float delay);

    Platform::Ref<TouchManagerSettings> settings;
    bool isInputActive = false;
    Platform::RoutineHandle pendingActivation;
};

/// Per-engine home of the handler's statics (a fresh engine is a fresh app).
class TouchInputState final : public Platform::EngineSubsystem {
public:
    explicit TouchInputState(Platform::Engine&) {}
    Platform::Ref<TouchInputHandler> instance;
    std::unique_ptr<TouchManager> manager;
    bool managerWithoutHandler = false;
};

} // namespace BrelkTools::TouchInput

GRAVIK_ENUM_NAMES(BrelkTools::TouchInput::TouchInputHandler::CursorMode,
                  {BrelkTools::TouchInput::TouchInputHandler::CursorMode::NAV3D, "NAV3D"},
                  {BrelkTools::TouchInput::TouchInputHandler::CursorMode::MENU, "MENU"});
