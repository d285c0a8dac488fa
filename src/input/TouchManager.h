#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "input/FingerTouch.h"
#include "input/TouchManagerSettings.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::TouchInput {

/// Reads the frame's touches and raises the game's finger events. Reached through
/// TouchInputHandler::TOUCH_MANAGER(); UpdateTouch runs once per frame while input is active.
///
/// Events, in the order one frame raises them for a finger: OnTouchDown on its first frame;
/// OnTouchHeld (then at most one OnMove per touch, with useMoveType) on each later frame; on its
/// last frame (Ended, or Canceled: a lost touch ends like a lifted one) OnTouchUpAfterDrag or
/// OnTouchUpNoDrag, OnTap when held at most TapTreshold seconds, then OnTouchUp. With two fingers
/// and neither the override nor per-finger work: OnPinchHeld, then OnTurnHeld.
///
/// Fingers are kept in MaxSimultaneousTouch slots, a finger taking the first slot free at its
/// touch-down (one lifted in the same frame frees its slot first, so a quick re-touch is never
/// lost). A touch that found no free slot, or whose touch-down was not seen (it began outside the
/// zone), is ignored until it ends. A touch outside the zone (beginning, moving or resting) ends
/// the frame's pass: the touches after it get no down or held that frame; only the ends of the
/// fingers followed are still delivered, so that no finger stays down for ever.
class TouchManager {
public:
    enum class TouchState { NONE, SINGLE, DOUBLE };
    enum class TouchMoveType { None, Up, Down, Right, Left };

    /// Works on the shared `settings` asset (ActivateMoveTypes and DeactivateMoveTypes change
    /// it, for every user of the asset); on defaults of its own when null or once the asset is
    /// gone. The input zone is taken from the screen now and again whenever the screen changes.
    explicit TouchManager(TouchManagerSettings* settings);
    ~TouchManager();
    TouchManager(const TouchManager&) = delete;
    TouchManager& operator=(const TouchManager&) = delete;

    /// Works on `source` from now on (subscribers are kept): used once, when a manager made
    /// before any handler meets the first handler.
    void AdoptSettings(TouchManagerSettings& source);

    /// The frame's work: see the class comment.
    void UpdateTouch();

    /// Sets the zone from fractions of the screen (x, y, width, height).
    void SetRectZone(const Platform::Rect& rectZone);
    /// True when the zone is off; else whether it holds `pos` (min edges in, max edges out),
    /// inverted with touchZoneInverse.
    bool IsTouchInRectZone(Platform::Vec2 pos) const;
    /// Sets the settings' useMoveType (the shared asset's) and the thresholds from its
    /// moveTypeSensitivity.
    void ActivateMoveTypes();
    /// Clears the settings' useMoveType (the shared asset's).
    void DeactivateMoveTypes();
    /// Speed thresholds := (1 − clamp(s, 0, 1)) × screen size, pixels per second.
    void SetSensitivity(float s);
    /// The swipe direction of a frame's movement, if fast enough (horizontal wins); none when the
    /// frame took no time.
    bool DetectMoveTypes(Platform::Vec2 delta, TouchMoveType& moveType) const;
    bool IsDragRestrictionApply(Platform::Vec2 delta) const;
    void DetectTouchState();
    void OnDown(const FingerTouch& finger);
    void OnHeld(const FingerTouch& finger);
    void OnUp(const FingerTouch& finger);
    void OnPinch(float distance);
    void OnTurn(float angle);
    /// Whether the mouse pointer, or else finger 0, is over an interface element.
    bool IsPointerOverUIObject() const;

    const Platform::Rect& InputRect() const { return inputRect; }
    TouchState CurrentTouchState() const { return currentTouchState; }
    TouchMoveType LastMoveType() const { return lastMoveType; }
    Platform::Vec2 MoveTypeTresholds() const { return moveTypeTresholds; }
    /// The settings the manager works on: the shared asset, or its own defaults.
    TouchManagerSettings& Settings() const { return shared.Get() ? *shared.Get() : *fallback; }
    /// The finger held in slot `id`, or null (its `id` is the platform's finger id).
    const FingerTouch* Finger(int id) const;

    Platform::Event<TouchMoveType> OnMove;
    Platform::Event<const FingerTouch&> OnTouchDown;
    Platform::Event<const FingerTouch&> OnTouchHeld;
    Platform::Event<const FingerTouch&> OnTouchUp;
    Platform::Event<const FingerTouch&> OnTouchUpNoDrag;
    Platform::Event<const FingerTouch&> OnTouchUpAfterDrag;
    Platform::Event<const FingerTouch&> OnTap;
    Platform::Event<float> OnPinchHeld;
    Platform::Event<float> OnTurnHeld;

    /// A swipe direction may still be reported for the current touch.
    bool oneMoveTypePerTouch = false;

private:
    void FingerPass();
    /// The slot following finger `fingerId`, or -1.
    int SlotOf(int fingerId) const;
    bool OverUI(int pointerId) const;

    void Size(const TouchManagerSettings& source);

    Platform::Ref<TouchManagerSettings> shared;
    std::unique_ptr<TouchManagerSettings> fallback;
    Platform::Rect zone{0, 0, 1, 1};
    Platform::Rect inputRect;
    TouchState currentTouchState = TouchState::NONE;
    TouchMoveType lastMoveType = TouchMoveType::None;
    Platform::Vec2 moveTypeTresholds{0};
    std::vector<Platform::Vec2> previousPos;
    std::vector<std::optional<FingerTouch>> currentFinger;
    Platform::Event<>::Token screenToken = 0;
};

} // namespace BrelkTools::TouchInput

GRAVIK_ENUM_NAMES(BrelkTools::TouchInput::TouchManager::TouchState,
                  {BrelkTools::TouchInput::TouchManager::TouchState::NONE, "NONE"},
                  {BrelkTools::TouchInput::TouchManager::TouchState::SINGLE, "SINGLE"},
                  {BrelkTools::TouchInput::TouchManager::TouchState::DOUBLE, "DOUBLE"});
GRAVIK_ENUM_NAMES(BrelkTools::TouchInput::TouchManager::TouchMoveType,
                  {BrelkTools::TouchInput::TouchManager::TouchMoveType::None, "None"},
                  {BrelkTools::TouchInput::TouchManager::TouchMoveType::Up, "Up"},
                  {BrelkTools::TouchInput::TouchManager::TouchMoveType::Down, "Down"},
                  {BrelkTools::TouchInput::TouchManager::TouchMoveType::Right, "Right"},
                  {BrelkTools::TouchInput::TouchManager::TouchMoveType::Left, "Left"});
