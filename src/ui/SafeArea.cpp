/*
 * Fits rectangles to the screen's safe area through a mark-then-apply cycle. Enabling, a size
 * change or a new banner height only sets a flag; LateUpdate then does the work once, however many
 * marks came in. The banner height and the list of enabled areas live in a per-engine state shared
 * by all instances, so one call to AdsHeightChanged reaches each of them.
 */
#include "ui/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Menus::Utils {

GRAVIK_REGISTER(SafeArea, "BrelkTools.Menus.Utils.SafeArea")

namespace {
SafeAreaState& State() {
    return Platform::Engine::Current().Get<SafeAreaState>();
}
} // namespace

void SafeArea::AdsHeightChanged(float adsHeight) {
    if (!std::isfinite(adsHeight) || adsHeight < 0) {
        Platform::Log::Warning("SafeArea: banner height {} is not a height; 0 used", adsHeight);
        adsHeight = 0;
    }
    SafeAreaState& state = State();
    state.adsHeight = adsHeight;
    for (const auto& area : state.safeAreas)
        if (SafeArea* a = area.Get()) a->MarkForUpdate();
}

float SafeArea::AdsHeight() {
    return State().adsHeight;
}

// Looked up on first use and kept; while nothing is found, the search is repeated on each call.
Platform::RectTransform* SafeArea::Rect() {
    if (!rectTransform) rectTransform = GetGameObject().GetComponent<Platform::RectTransform>();
    return rectTransform.Get();
}

Platform::RectTransform* SafeArea::ParentRect() {
    if (!rectTransformParent) {
        Platform::Transform* parent = GetTransform().Parent();
        if (parent) rectTransformParent = parent->GetGameObject().GetComponent<Platform::RectTransform>();
    }
    return rectTransformParent.Get();
}

// The handler is removed before it is added, so it is subscribed only once even if an earlier
// subscription is still there.
void SafeArea::OnEnable() {
    Base::OnEnable();
    State().safeAreas.emplace_back(this);
    if (Platform::RectTransform* rect = Rect()) {
        rect->dimensionsChanged.Remove(this, &SafeArea::OnDimensionsChanged);
        rect->dimensionsChanged.Add(this, &SafeArea::OnDimensionsChanged);
    }
    MarkForUpdate();
}

// Also sweeps out references that have gone empty. The cached rectangle is used without a new
// lookup, since only a found one was ever subscribed.
void SafeArea::OnDisable() {
    Base::OnDisable();
    auto& list = State().safeAreas;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Platform::Ref<SafeArea>& a) { return !a || a.Get() == this; }),
               list.end());
    if (Platform::RectTransform* rect = rectTransform.Get())
        rect->dimensionsChanged.Remove(this, &SafeArea::OnDimensionsChanged);
}

void SafeArea::OnDestroy() {
    Base::OnDestroy();
    destroyed = true;
}

// The flag is cleared first, so a mark set by a listener during the event survives and is handled
// in the next frame. The event is raised even when UpdateRect returned early.
void SafeArea::LateUpdate() {
    if (!updateRectThisFrame) return;
    updateRectThisFrame = false;
    UpdateRect();
    OnSafeAreaChanged.Invoke();
}

// Screen 1000 by 2000, safe y 100 and height 1800, banner 150: the safe part becomes y 250, height
// 1650. For a parent 500 by 1000 this scales to y 125, height 825.
Platform::Rect SafeArea::GetScreenSafeAreaRelative(Platform::Vec2 size) const {
    Platform::Rect safe = Platform::Screen::SafeArea();
    if (usingAdsHeight) {
        // The banner sits at the bottom; it never takes more than the whole safe height.
        const float banner = std::min(State().adsHeight, safe.height);
        safe.y += banner;
        safe.height -= banner;
    }
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    if (width <= 0 || height <= 0) return {0, 0, size.x, size.y};
    return {safe.x * size.x / width, safe.y * size.y / height, safe.width * size.x / width,
            safe.height * size.y / height};
}

// The maximum offset is measured from the parent's upper right corner, hence the subtraction of
// its size: y 125 and height 825 in a parent 1000 high give 125 + 825 - 1000 = -50, an edge 50
// below the top.
void SafeArea::UpdateRect() {
    if (destroyed) return;
    Platform::RectTransform* rect = Rect();
    Platform::RectTransform* parent = ParentRect();
    if (!rect || !parent) return;
    const Platform::Vec2 p = parent->Size();
    const Platform::Rect r = GetScreenSafeAreaRelative(p);
    // Offsets, not the anchored position and size: with stretched anchors they place the edges
    // whatever the pivot.
    applying = true;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({r.x, r.y});
    rect->SetOffsetMax({r.x + r.width - p.x, r.y + r.height - p.y});
    rect->GetRect(); // lay out now, so the size change is seen while it is ours
    applying = false;
}

} // namespace BrelkTools::Menus::Utils
