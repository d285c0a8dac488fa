#pragma once

#include "platform/engine/Math.h"

namespace Platform {

class GameObject;

/// What a pointer handler is told. Object pointers are valid during the call only.
struct PointerEventData {
    /// Finger id of the touch (0..), or PointerEventData::mousePointerId for the hovering mouse.
    int pointerId = 0;
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    int clickCount = 0;
    bool dragging = false;
    /// The object whose graphic the pointer is over (null when over nothing).
    GameObject* hovered = nullptr;
    /// The object that received the press (the down handler, else the click handler).
    GameObject* pressed = nullptr;

    static constexpr int mousePointerId = -1;
};

/// Pointer notifications: a component implements the interfaces it wants. Each event goes to the
/// first object, from the one hit up through its parents, with a component handling that event.
class PointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~PointerDownHandler() = default;
};
class PointerUpHandler {
public:
    /// Sent to the object that received the press, wherever the pointer is lifted.
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~PointerUpHandler() = default;
};
class PointerClickHandler {
public:
    /// Press and release on the same object without a drag in between (not for Canceled touches).
    virtual void OnPointerClick(const PointerEventData& data) = 0;

protected:
    ~PointerClickHandler() = default;
};
class PointerEnterHandler {
public:
    /// Sent to every object from the newly hovered one up that was not hovered before.
    virtual void OnPointerEnter(const PointerEventData& data) = 0;

protected:
    ~PointerEnterHandler() = default;
};
class PointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;

protected:
    ~PointerExitHandler() = default;
};
class BeginDragHandler {
public:
    /// Once the pressed pointer has moved further than the drag threshold.
    virtual void OnBeginDrag(const PointerEventData& data) = 0;

protected:
    ~BeginDragHandler() = default;
};
class DragHandler {
public:
    /// Every frame the dragging pointer moves (and on the frame the drag begins).
    virtual void OnDrag(const PointerEventData& data) = 0;

protected:
    ~DragHandler() = default;
};
class EndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;

protected:
    ~EndDragHandler() = default;
};

} // namespace Platform
