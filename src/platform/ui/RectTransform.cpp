/*
 * Lays out interface rectangles lazily: setters store the new value and mark the element, and
 * EnsureLayout recomputes when a rectangle is read, taking the parent's first so that sizes flow
 * from the root canvas down. An element notices a new parent rectangle by comparing the parent's
 * `stamp` with the one it saved, so a parent need not visit its children. The Transform is both
 * output and input: layout writes the local position, and SyncFromTransform turns a position set
 * by other code back into `anchoredPosition`. `inLayout` tells the two kinds of write apart.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"

namespace Platform {

GRAVIK_REGISTER(RectTransform)

RectTransform::~RectTransform() {
    // OnDestroy clears `watching`, so the watcher is not removed a second time here.
    if (watching) GetTransform().RemoveWatcher(this);
}

void RectTransform::Awake() {
    GetTransform().AddWatcher(this);
    watching = true;
    // Components woken before this one found no rectangle to tell.
    if (!graphic) graphic = GetGameObject().GetComponent<Graphic>();
    if (!group) group = GetGameObject().GetComponent<CanvasGroup>();
    if (!canvas) canvas = GetGameObject().GetComponent<Canvas>();
    CanvasSystem::NoteStructureChanged();
    Changed();
}

void RectTransform::OnDestroy() {
    if (watching) GetTransform().RemoveWatcher(this);
    watching = false;
    CanvasSystem::NoteStructureChanged();
}

// Only a change of parent asks for a new layout. A plain move is left for SyncFromTransform to
// pick up at the next read or setter.
void RectTransform::OnTransformChanged(Transform& t) {
    if (inLayout) return;
    if (t.Parent() != parentSeen) Changed();
}

void RectTransform::Changed() {
    dirty = true;
    CanvasSystem::NoteRectChanged(*this);
}

// Stopping at the first marked parent is enough because a marked element's own parents are already
// marked.
void RectTransform::MarkPending() {
    // From the parent on even when this one is marked: it may just have moved under a new parent.
    layoutPending = true;
    for (const Transform* t = GetTransform().Parent(); t;) {
        RectTransform* up = Of(t->GetGameObject());
        if (!up || up->layoutPending) return;
        up->layoutPending = true;
        t = t->Parent();
    }
}

// The component search is repeated only when the parent or the structure epoch differs. A
// different parent rectangle must set `dirty`, since two parents can carry equal stamps and the
// stamp comparison would then miss the switch.
RectTransform* RectTransform::ParentRect() {
    const Transform* parent = GetTransform().Parent();
    std::uint32_t epoch = CanvasSystem::StructureEpoch();
    if (parent != parentSeen || epoch != epochSeen) {
        RectTransform* found = parent ? Of(parent->GetGameObject()) : nullptr;
        if (parent != parentSeen || found != parentRect.Get()) dirty = true;
        parentSeen = parent;
        parentRect = found;
        epochSeen = epoch;
        return found;
    }
    return parentRect.Get();
}

// With an anchor reference of (-50, 0), a Transform moved to (-30, 10) gives an anchored position
// of (20, 10). Before the first layout there is no reference to measure from, so the stored value
// stands.
void RectTransform::SyncFromTransform() {
    if (!laidOut) return;
    Vec2 local(GetTransform().LocalPosition());
    if (local != writtenLocal) {
        anchoredPosition = local - anchorReference;
        writtenLocal = local;
    }
}

// The exact type comparison misses no subclass, because the class is final.
RectTransform* RectTransform::Of(const GameObject& object) {
    for (const auto& c : object.Components())
        if (&c->GetType() == &StaticType()) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

void RectTransform::EnsureLayout() {
    if (inLayout) return;
    // Nothing anywhere changed since this element (and so its parents) was last checked.
    if (!dirty && laidOut && validated == CanvasSystem::LayoutGeneration()) return;
    validated = CanvasSystem::LayoutGeneration();
    Rect next;
    Canvas* root = canvas && canvas->IsRootCanvas() ? canvas : nullptr;
    if (root && root->IsWorldSpace()) {
        // A panel in the world: its own size around its pivot; the Transform is the scene's.
        if (!dirty && laidOut && parentSeen == GetTransform().Parent()) return;
        parentSeen = GetTransform().Parent();
        next = Rect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
        anchorReference = Vec2(GetTransform().LocalPosition());
        anchoredPosition = Vec2(0);
        writtenLocal = anchorReference;
    } else if (root) {
        // For a root canvas this value takes the place of the parent's stamp.
        std::uint32_t s = root->RefreshRoot();
        if (!dirty && laidOut && s == parentStamp && parentSeen == GetTransform().Parent()) return;
        parentStamp = s;
        parentSeen = GetTransform().Parent();
        Vec2 size = root->CanvasSize();
        next = Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
        const ScreenState& screen = Engine::Current().ScreenData();
        float scale = root->ScaleFactor();
        Vec3 parentScale = parentSeen ? parentSeen->LossyScale() : Vec3(1);
        auto safeDiv = [](float a, float b) { return std::abs(b) > Math::epsilon ? a / b : a; };
        inLayout = true;
        GetTransform().SetPosition(
            Vec3(0.5f * static_cast<float>(screen.width), 0.5f * static_cast<float>(screen.height), 0));
        // Dividing by the parent's scale makes the resulting scale equal the canvas factor: factor
        // 2 under a parent scaled 0.5 gives a local scale of 4. A parent scale near zero leaves
        // the factor undivided.
        GetTransform().SetLocalScale(Vec3(safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), 1));
        inLayout = false;
        anchorReference = Vec2(GetTransform().LocalPosition());
        anchoredPosition = Vec2(0);
        writtenLocal = anchorReference;
    } else {
        RectTransform* parent = ParentRect();
        if (parent) parent->EnsureLayout();
        // Stamps start at 1, so 0 stands for having no parent rectangle.
        std::uint32_t ps = parent ? parent->stamp : 0;
        if (!dirty && laidOut && ps == parentStamp) return;
        parentStamp = ps;
        SyncFromTransform();
        Rect p = parent ? parent->rect : Rect{};
        Vec2 pMin(p.x, p.y), pSize(p.width, p.height);
        // For a parent rectangle from (-200, -100) sized 400 × 200, anchors (0, 0) to (1, 0.5)
        // span (-200, -100) to (200, 0). A size delta of (-20, 10) gives a size of 380 × 110, and
        // a centred pivot puts the reference at (0, -50).
        Vec2 aMin = pMin + anchorMin * pSize;
        Vec2 aMax = pMin + anchorMax * pSize;
        Vec2 size = (aMax - aMin) + sizeDelta;
        anchorReference = aMin + (aMax - aMin) * pivot;
        next = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        WriteLocalPosition(anchorReference + anchoredPosition);
    }
    dirty = false;
    bool first = !laidOut;
    laidOut = true;
    if (next != rect) {
        bool resized = !first && next.Size() != rect.Size();
        rect = next;
        ++stamp;
        // Laid out when read, outside the layout pass: its children have to be looked at there.
        if (!CanvasSystem::Walking(*this)) MarkPending();
        // Raised last, so handlers read the finished rectangle, and a change they make marks the
        // element again instead of being cleared. The first layout raises nothing.
        if (resized) dimensionsChanged.Invoke();
    }
}

const Rect& RectTransform::GetRect() {
    EnsureLayout();
    return rect;
}

Vec2 RectTransform::AnchoredPosition() {
    SyncFromTransform();
    return anchoredPosition;
}

Vec2 RectTransform::OffsetMin() {
    return AnchoredPosition() - sizeDelta * pivot;
}
Vec2 RectTransform::OffsetMax() {
    return AnchoredPosition() + sizeDelta * (Vec2(1) - pivot);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    SyncFromTransform();
    anchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 value) {
    SyncFromTransform();
    anchorMax = value;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncFromTransform();
    anchorMin = min;
    anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 value) {
    SyncFromTransform();
    pivot = value;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 value) {
    SyncFromTransform();
    if (value == sizeDelta) return;
    sizeDelta = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    // Records any outside move as seen; otherwise a later sync would replace the new value with
    // it.
    SyncFromTransform();
    anchoredPosition = value;
    // `anchorReference` may be out of date here, so the Transform is left to the next layout.
    if (!laidOut || dirty) {
        Changed();
        return;
    }
    // The rectangle itself does not move relative to the pivot: only the Transform follows.
    WriteLocalPosition(anchorReference + value);
}

void RectTransform::WriteLocalPosition(Vec2 local) {
    Vec3 current = GetTransform().LocalPosition();
    if (Vec2(current) != local) {
        inLayout = true;
        GetTransform().SetLocalPosition(Vec3(local, current.z));
        inLayout = false;
    }
    // Recorded even when nothing was written, so the next sync does not take this position for an
    // outside move.
    writtenLocal = local;
}

// With a centred pivot, size 100 and position 0, the corner is at -50. Setting -30 gives an offset
// of 20, size 80 and position 10, which leaves the upper corner at 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition + offset * (Vec2(1) - pivot));
    Changed();
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    SetAnchoredPosition(anchoredPosition + offset * pivot);
    Changed();
}

void RectTransform::Stretch() {
    // Must come before the zeroing, or a pending outside move would later overwrite the zero
    // position.
    SyncFromTransform();
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
    Changed();
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
    // Read first, because layout may still move the Transform used for the corners.
    const Rect& r = GetRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vec3(r.XMin(), r.YMin(), 0));
    corners[1] = t.TransformPoint(Vec3(r.XMin(), r.YMax(), 0));
    corners[2] = t.TransformPoint(Vec3(r.XMax(), r.YMax(), 0));
    corners[3] = t.TransformPoint(Vec3(r.XMax(), r.YMin(), 0));
}

// Does not lay out by itself; ContainsScreenPoint calls GetRect beforehand so that the pose is
// current.
Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    // Reading the pose cleans it, so any later change raises the version again.
    const Transform& t = GetTransform();
    if (!screenToLocalSet || t.Version() != screenToLocalVersion) {
        screenToLocal = t.WorldToLocal();
        screenToLocalVersion = t.Version();
        screenToLocalSet = true;
    }
    return Vec2(screenToLocal * Vec4(screenPoint, 0, 1));
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
    const Rect& r = GetRect();
    // A zero scale has no inverse: the point comes out infinite or NaN and is outside.
    Vec2 local = ScreenToLocal(screenPoint);
    return std::isfinite(local.x) && std::isfinite(local.y) && r.Contains(local);
}

} // namespace Platform
