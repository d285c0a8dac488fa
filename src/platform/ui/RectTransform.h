#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Platform {

class Canvas;
class CanvasGroup;
class Graphic;

/// The rectangle of an interface element, laid out inside its parent's rectangle.
///
/// Rules (the usual ones): the anchors are fractions of the parent rectangle; the element's size
/// is the anchors' span plus `sizeDelta`; `anchoredPosition` is the pivot's offset from the anchor
/// reference point (the anchors' span interpolated by the pivot). `offsetMin` / `offsetMax` are
/// the lower-left and upper-right corners' offsets from their anchors. The element's Transform
/// local position is its pivot in the parent's space (the parent's pivot is the origin); moving the
/// Transform moves the anchored position, and scaling or rotating the Transform scales or rotates
/// the drawn and hit rectangle without changing the layout.
///
/// The root rectangle of a screen-space canvas covers the screen (see Canvas); a world-space
/// canvas's root is its own `sizeDelta` around its pivot, and its Transform is never moved by
/// layout. An element whose
/// parent has no RectTransform lays out in an empty parent rectangle at the parent's origin.
/// Layout is computed when read, so a value set is seen at once by every later read.
class RectTransform final : public Component, private TransformWatcher {
    GRAVIK_OBJECT(RectTransform, Component)

public:
    RectTransform() = default;
    ~RectTransform() override;

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 SizeDelta() const { return sizeDelta; }
    Vec2 AnchoredPosition();
    Vec2 OffsetMin();
    Vec2 OffsetMax();
    /// Changing anchors or pivot keeps the anchored position and size delta (the rectangle moves).
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(Vec2 value);
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(Vec2 value);
    /// Stretches over the whole parent rectangle (anchors 0..1, no offsets).
    void Stretch();

    /// The laid-out rectangle in this element's own space: the pivot is the origin.
    const Rect& GetRect();
    Vec2 Size() { return GetRect().Size(); }
    /// Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]);
    /// Whether the screen point lies inside the drawn rectangle (false for a zero scale).
    bool ContainsScreenPoint(Vec2 screenPoint);
    /// The screen point in this element's own space (pivot origin).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    /// Raised after the rectangle's size changed (never when a layout gives the same size).
    Event<> dimensionsChanged;

    /// The other interface components on this object (kept by those components).
    Graphic* GetGraphic() const { return graphic; }
    CanvasGroup* GetCanvasGroup() const { return group; }
    Canvas* GetCanvas() const { return canvas; }

    /// Lays out this element now if anything it depends on changed.
    void EnsureLayout();
    /// The RectTransform on `object`, or null (cheaper than GetComponent).
    static RectTransform* Of(const GameObject& object);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Component::Reflect(v);
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("pivot", pivot);
    }

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Canvas;
    friend class CanvasSystem;
    void OnTransformChanged(Transform& transform) override;
    void SyncFromTransform();
    void Changed();
    /// Moves the Transform to a laid-out local position without treating it as an outside move.
    void WriteLocalPosition(Vec2 local);
    RectTransform* ParentRect();
    /// Marks this element, and its parents up to one marked already, for the next layout pass.
    void MarkPending();

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f};

    Rect rect;
    std::uint32_t stamp = 1;       ///< increases when `rect` changes
    std::uint32_t parentStamp = 0; ///< the parent's stamp when laid out
    const Transform* parentSeen = nullptr;
    Ref<RectTransform> parentRect;
    std::uint32_t epochSeen = 0;
    std::uint64_t validated = 0; ///< the layout generation this element was last checked at
    Vec2 anchorReference{0};
    Vec2 writtenLocal{0};
    bool laidOut = false;
    bool dirty = true;
    /// This element or one below it changed (or its rectangle moved) since the layout pass last
    /// came by; a marked element's parents are marked too.
    bool layoutPending = true;
    bool watching = false;
    bool inLayout = false;
    mutable Mat4 screenToLocal{1};
    mutable std::uint32_t screenToLocalVersion = 0;
    mutable bool screenToLocalSet = false;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace Platform
