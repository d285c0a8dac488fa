#include "input/TouchManager.h"

#include <algorithm>
#include <cmath>

#include "input/PinchDetector.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasSystem.h"

namespace BrelkTools::TouchInput {

using namespace Platform;

TouchManager::TouchManager(TouchManagerSettings* source)
    : shared(source), fallback(std::make_unique<TouchManagerSettings>()) {
    Size(Settings());
    // The zone is kept in screen fractions so that it follows rotations and resizes.
    screenToken = Engine::Current().ScreenData().changed.Add([this] { SetRectZone(zone); });
}

void TouchManager::Size(const TouchManagerSettings& source) {
    SetRectZone(source.touchRectArea);
    std::size_t slots = static_cast<std::size_t>(std::max(source.MaxSimultaneousTouch, 0));
    previousPos.assign(slots, Vec2(0));
    currentFinger.assign(slots, std::nullopt);
}

void TouchManager::AdoptSettings(TouchManagerSettings& source) {
    shared = &source;
    Size(source);
}

TouchManager::~TouchManager() {
    // The screen callback holds a raw pointer to this manager and must go with it. The engine may
    // already be gone by then, hence the null check.
    if (Engine* e = Engine::CurrentOrNull()) e->ScreenData().changed.Remove(screenToken);
}

const FingerTouch* TouchManager::Finger(int id) const {
    if (id < 0 || id >= static_cast<int>(currentFinger.size()) || !currentFinger[id]) return nullptr;
    return &*currentFinger[id];
}

void TouchManager::SetRectZone(const Rect& rectZone) {
    zone = rectZone;
    const ScreenState& screen = Engine::Current().ScreenData();
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // On a 1920 x 1080 screen the fractions (0.5, 0, 0.5, 1) give x 960, y 0, width 960, height
    // 1080: the right half.
    inputRect = Rect{rectZone.x * w, rectZone.y * h, rectZone.width * w, rectZone.height * h};
}

bool TouchManager::IsTouchInRectZone(Vec2 pos) const {
    if (!Settings().useRectZone) return true;
    bool inside = pos.x >= inputRect.XMin() && pos.x < inputRect.XMax() && pos.y >= inputRect.YMin() &&
                  pos.y < inputRect.YMax();
    return Settings().touchZoneInverse ? !inside : inside;
}

void TouchManager::ActivateMoveTypes() {
    Settings().useMoveType = true;
    SetSensitivity(Settings().moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() {
    Settings().useMoveType = false;
}

void TouchManager::SetSensitivity(float s) {
    // At s = 0.5 on a 1080 pixel wide screen the horizontal threshold is 540 pixels per second. At
    // s = 1 it is 0, so any movement counts as a swipe.
    float k = 1 - std::clamp(s, 0.0f, 1.0f);
    moveTypeTresholds =
        Vec2(k * static_cast<float>(Screen::Width()), k * static_cast<float>(Screen::Height()));
}

bool TouchManager::DetectMoveTypes(Vec2 delta, TouchMoveType& moveType) const {
    float dt = Time::DeltaTime();
    if (!(dt > 0)) return false;
    // Dividing by the frame time makes the test independent of frame rate: 12 pixels in 0.02 s is
    // 600 pixels per second, enough to pass a threshold of 540, while 10 pixels gives 500 and
    // fails.
    float vx = delta.x / dt, vy = delta.y / dt;
    if (std::abs(vx) > moveTypeTresholds.x) {
        moveType = vx < 0 ? TouchMoveType::Left : TouchMoveType::Right;
        return true;
    }
    if (std::abs(vy) > moveTypeTresholds.y) {
        moveType = vy < 0 ? TouchMoveType::Down : TouchMoveType::Up;
        return true;
    }
    return false;
}

bool TouchManager::IsDragRestrictionApply(Vec2 delta) const {
    return std::abs(delta.x) > Settings().dragTreshold * static_cast<float>(Screen::Width()) ||
           std::abs(delta.y) > Settings().dragTreshold * static_cast<float>(Screen::Height());
}

void TouchManager::DetectTouchState() {
    int count = Engine::Current().Get<InputSystem>().TouchCount();
    currentTouchState = count >= 2 ? TouchState::DOUBLE : count == 1 ? TouchState::SINGLE : TouchState::NONE;
}

void TouchManager::OnDown(const FingerTouch& finger) {
    OnTouchDown.Invoke(finger);
    oneMoveTypePerTouch = true;
}

void TouchManager::OnHeld(const FingerTouch& finger) {
    OnTouchHeld.Invoke(finger);
    if (!Settings().useMoveType || !oneMoveTypePerTouch) return;
    TouchMoveType direction = TouchMoveType::None;
    if (!DetectMoveTypes(finger.Delta(), direction)) return;
    OnMove.Invoke(direction);
    lastMoveType = direction;
    oneMoveTypePerTouch = false;
}

void TouchManager::OnUp(const FingerTouch& finger) {
    if (Settings().useDragRestriction && IsDragRestrictionApply(finger.Diff()))
        OnTouchUpAfterDrag.Invoke(finger);
    else
        OnTouchUpNoDrag.Invoke(finger);
    if (finger.holdDuration <= Settings().TapTreshold) OnTap.Invoke(finger);
    OnTouchUp.Invoke(finger);
}

void TouchManager::OnPinch(float distance) {
    OnPinchHeld.Invoke(distance);
}
void TouchManager::OnTurn(float angle) {
    OnTurnHeld.Invoke(angle);
}

bool TouchManager::OverUI(int pointerId) const {
    return Engine::Current().Get<CanvasSystem>().IsPointerOverGameObject(pointerId);
}

bool TouchManager::IsPointerOverUIObject() const {
    return OverUI(PointerEventData::mousePointerId) || OverUI(0);
}

void TouchManager::UpdateTouch() {
    if (currentTouchState != TouchState::DOUBLE) DetectTouchState();
    if (currentTouchState == TouchState::SINGLE || Settings().overrideDoubleTouchMode) {
        FingerPass();
        return;
    }
    if (currentTouchState != TouchState::DOUBLE) return;
    if (Settings().useTwoFingerTouch) {
        PinchDetector::CalculatePinch();
        if (PinchDetector::pinchDistanceDelta != 0) OnPinch(PinchDetector::pinchDistanceDelta);
        if (PinchDetector::turnAngleDelta != 0) OnTurn(PinchDetector::turnAngleDelta);
    }
    if (Engine::Current().Get<InputSystem>().TouchCount() <= 1) currentTouchState = TouchState::NONE;
}

int TouchManager::SlotOf(int fingerId) const {
    for (std::size_t i = 0; i < currentFinger.size(); ++i)
        if (currentFinger[i] && currentFinger[i]->id == fingerId) return static_cast<int>(i);
    return -1;
}

void TouchManager::FingerPass() {
    const InputSystem& input = Engine::Current().Get<InputSystem>();
    // Every touch is looked at: the list holds the fingers in the order they went down, so a finger
    // lifted this frame frees its slot before one landing in the same frame asks for it (a quick
    // re-touch gets the next finger id while the old one is still reported, and must not be lost).
    const int n = input.TouchCount();
    // Set by a touch outside the zone: no more downs or helds this frame, only the ends of the
    // fingers followed (a lost end would leave a finger down for ever).
    bool passEnded = false;
    for (int i = 0; i < n; ++i) {
        const Touch& touch = input.GetTouch(i);
        const int id = touch.fingerId;
        const Vec2 pos = touch.position;
        if (touch.phase == TouchPhase::Began) {
            // A touch landing on a system overlay (a full-screen ad) is the overlay's, not ours.
            if (passEnded || input.HeldByOverlay()) continue;
            if (!IsTouchInRectZone(pos)) {
                passEnded = true;
                continue;
            }
            // With a free slot, else not followed at all until it ends.
            if (SlotOf(id) >= 0) continue;
            auto free = std::find_if(currentFinger.begin(), currentFinger.end(),
                                     [](const std::optional<FingerTouch>& f) { return !f.has_value(); });
            if (free == currentFinger.end()) continue;
            const auto slot = static_cast<std::size_t>(free - currentFinger.begin());
            FingerTouch& f = free->emplace();
            f.id = id;
            f.current = f.start = f.previous = pos;
            f.isOverUI = OverUI(id);
            f.holdDuration = 0;
            OnTouchDown.Invoke(f);
            oneMoveTypePerTouch = true;
            previousPos[slot] = pos;
            continue;
        }
        const int slot = SlotOf(id);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            if (slot >= 0) {
                const auto s = static_cast<std::size_t>(slot);
                FingerTouch& f = *currentFinger[s];
                // The up reports where the finger left the screen.
                f.previous = previousPos[s];
                f.current = pos;
                OnUp(f);
                currentFinger[s].reset();
                previousPos[s] = pos;
            }
            currentTouchState = TouchState::NONE;
            continue;
        }
        // Moved or Stationary; a finger not followed since its touch-down is ignored until it ends.
        if (passEnded) continue;
        if (!IsTouchInRectZone(pos)) {
            passEnded = true;
            continue;
        }
        if (slot < 0) continue;
        const auto s = static_cast<std::size_t>(slot);
        FingerTouch& f = *currentFinger[s];
        f.current = pos;
        f.previous = previousPos[s];
        f.isOverUI = OverUI(id);
        f.holdDuration += Time::DeltaTime();
        OnHeld(f);
        previousPos[s] = pos;
    }
}

} // namespace BrelkTools::TouchInput
