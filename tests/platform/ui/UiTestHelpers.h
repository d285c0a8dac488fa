#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace UiTests {

/// A root canvas scaled from 1080x1920 (matching the width), with a raycaster.
inline Platform::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Platform::GameObject& go = Platform::GameObject::Create(name);
    auto& canvas = go.AddComponent<Platform::Canvas>();
    go.AddComponent<Platform::CanvasScaler>();
    go.AddComponent<Platform::GraphicRaycaster>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

/// An element under `parent` with its rectangle set; optionally an Image on it.
inline Platform::RectTransform& MakeRect(const std::string& name, Platform::Component& parent,
                                         Platform::Vec2 anchorMin, Platform::Vec2 anchorMax,
                                         Platform::Vec2 pivot, Platform::Vec2 position,
                                         Platform::Vec2 sizeDelta, bool image = true) {
    Platform::GameObject& go = Platform::GameObject::Create(name, &parent.GetTransform());
    auto& rt = go.AddComponent<Platform::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    if (image) go.AddComponent<Platform::Image>();
    return rt;
}

/// A centred image of `size` at `position` (canvas units from the parent's centre).
inline Platform::RectTransform& MakeBox(const std::string& name, Platform::Component& parent,
                                        Platform::Vec2 position, Platform::Vec2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

/// Screen-pixel rectangle covered by an element (from its corners).
inline Platform::Rect ScreenRect(Platform::RectTransform& rt) {
    Platform::Vec3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

} // namespace UiTests
