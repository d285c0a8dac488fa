#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSettings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

std::uint32_t structureEpoch = 1;
std::uint64_t layoutGeneration = 1;
// The element the layout pass is laying out (it looks at its children itself when it moves).
const RectTransform* walking = nullptr;

// Number of ancestors: 0 for a root. `t` must not be null.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->Parent(); t = t->Parent()) ++d;
    return d;
}

int RootIndex(const Transform& root) {
    const GameObject& go = root.GetGameObject();
    Scene* scene = go.GetScene();
    if (!scene) return 0;
    int sceneIndex = 0;
    const auto& scenes = Engine::Current().Scenes().Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == scene) sceneIndex = static_cast<int>(i);
    const auto& roots = scene->Roots();
    auto it = std::find(roots.begin(), roots.end(), &go);
    // Orders by scene first, then by place in the scene: root 3 of scene 2 gives 2000003. This
    // holds while a scene has fewer than a million roots.
    return sceneIndex * 1000000 + static_cast<int>(it - roots.begin());
}

// Whether `a` comes before `b` in hierarchy order (a parent before its children).
bool HierarchyBefore(const Transform* a, const Transform* b) {
    // Both sides are lifted to the same depth, then climbed together until they share a parent,
    // where sibling order decides.
    int da = Depth(a), db = Depth(b);
    const Transform* pa = a;
    const Transform* pb = b;
    while (da > db) pa = pa->Parent(), --da;
    while (db > da) pb = pb->Parent(), --db;
    // One is an ancestor of the other, or they are the same; equal depths give false, as a strict
    // order needs.
    if (pa == pb) return Depth(a) < Depth(b);
    while (pa->Parent() != pb->Parent()) pa = pa->Parent(), pb = pb->Parent();
    if (!pa->Parent()) return RootIndex(*pa) < RootIndex(*pb);
    return pa->GetSiblingIndex() < pb->GetSiblingIndex();
}

// Calls each active component on the object that implements H, and returns the object if there was
// at least one, otherwise null.
template <class H, class F> GameObject* SendTo(GameObject& go, F&& call) {
    bool handled = false;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            call(*h);
            handled = true;
        }
    }
    return handled ? &go : nullptr;
}

template <class H> bool Handles(const GameObject& go) {
    for (const auto& c : go.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Nearest object with an active H, starting at `go` itself; null in gives null out.
template <class H> GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (Handles<H>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Only the nearest handling object gets the call; it doesn't travel further up.
template <class H, class F> GameObject* Bubble(GameObject* go, F&& call) {
    GameObject* target = FindHandler<H>(go);
    if (target) SendTo<H>(*target, call);
    return target;
}

} // namespace

GameObject* CanvasHit::Object() const {
    return graphic ? &graphic->GetGameObject() : nullptr;
}

CanvasSystem::CanvasSystem(Engine& e) : engine(e) {
    canvases.reserve(16);
    roots.reserve(16);
    worldRoots.reserve(16);
    // Slot 0 is the mouse with id -1, and finger n uses slot n + 1. The lookups below rely on this
    // shift.
    for (int i = 0; i < maxPointers; ++i) pointers[i].data.pointerId = i - 1;
    hook = engine.AddHook(EngineStage::Input, HookOrder::CanvasPointers, [this] { Update(); });
    screenToken = engine.ScreenData().changed.Add([this] {
        // The safe rectangle is built from the screen size, so owned insets must be applied again
        // after a resize.
        MarkLayoutDirty();
        if (ownsSafeArea) ApplyInsets();
    });
    if (auto* settings =
            As<CanvasSettings>(Resources::TryLoadObject("CanvasSettings", &CanvasSettings::StaticType())))
        ApplySettings(*settings);
}

void CanvasSystem::ApplySettings(const CanvasSettings& settings) {
    safeAreaInsets = settings.safeAreaInsets;
    // A safe area that is already set wins over the settings. Once this service owns it, later
    // settings are applied even when all zero, which makes the whole screen safe again.
    if (!ownsSafeArea && (engine.ScreenData().safeAreaSet || safeAreaInsets == Vec4(0))) return;
    ownsSafeArea = true;
    ApplyInsets();
}

void CanvasSystem::ApplyInsets() {
    ScreenState& screen = engine.ScreenData();
    // Negative insets count as zero. On a 1080 x 1920 screen, a bottom inset of 60 and a top inset
    // of 100 give y = 60 and height 1760; insets larger than the screen give size 0.
    Vec4 i = glm::max(safeAreaInsets, Vec4(0));
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Nested change notifications end here: an unchanged safe area raises nothing.
    screen.SetSafeArea(Rect{i.x, i.y, std::max(0.0f, w - i.x - i.z), std::max(0.0f, h - i.y - i.w)});
}

CanvasSystem::~CanvasSystem() {
    // The hook and the screen listener both capture `this`, so they must go before the object
    // does.
    hook.Reset();
    engine.ScreenData().changed.Remove(screenToken);
}

void CanvasSystem::MarkLayoutDirty() {
    ++layoutGeneration;
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* s = e->TryGet<CanvasSystem>()) {
            s->layoutDirty = true;
            s->fullLayout = true;
        }
}

void CanvasSystem::NoteRectChanged(RectTransform& rect) {
    ++layoutGeneration;
    rect.MarkPending();
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* s = e->TryGet<CanvasSystem>()) s->layoutDirty = true;
}

bool CanvasSystem::Walking(const RectTransform& rect) {
    return walking == &rect;
}

void CanvasSystem::NoteStructureChanged() {
    ++structureEpoch;
    MarkLayoutDirty();
}

std::uint32_t CanvasSystem::StructureEpoch() {
    return structureEpoch;
}
std::uint64_t CanvasSystem::LayoutGeneration() {
    return layoutGeneration;
}

void CanvasSystem::Register(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    layoutDirty = true;
    fullLayout = true;
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
    // The root lists keep their pointers until the next sort, so the canvas has to leave them now.
    std::erase(roots, &canvas);
    std::erase(worldRoots, &canvas);
}

// A value of 0 or more is used as it is; a negative one means a twentieth of an inch, 8 pixels at
// 160 dpi, or 10 pixels when the dpi is unknown.
float CanvasSystem::DragThreshold() const {
    if (dragThreshold >= 0) return dragThreshold;
    return engine.ScreenData().dpi > 0 ? engine.ScreenData().dpi / 20.0f : 10.0f;
}

const PointerEventData* CanvasSystem::Pointer(int pointerId) const {
    int index = pointerId + 1;
    if (index < 0 || index >= maxPointers) return nullptr;
    return &pointers[index].data;
}

bool CanvasSystem::IsPointerOverGameObject(int pointerId) const {
    int index = pointerId + 1;
    if (index < 0 || index >= maxPointers) return false;
    return pointers[index].over;
}

// Rebuilt on each call because a canvas can change its sorting order without telling the service.
// World canvases are collected but stay in registration order. The public getters return these
// same vectors, so a later sort rewrites what a caller holds.
void CanvasSystem::SortCanvases() {
    roots.clear();
    worldRoots.clear();
    for (Canvas* c : canvases)
        if (c->IsRootCanvas()) (c->IsWorldSpace() ? worldRoots : roots).push_back(c);
    // Insertion sort: a handful of canvases, stable, and no scratch buffer (std::stable_sort allocates).
    auto before = [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return HierarchyBefore(&a->GetTransform(), &b->GetTransform());
    };
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j)
            std::swap(roots[j], roots[j - 1]);
}

const std::vector<Canvas*>& CanvasSystem::RootCanvases() {
    SortCanvases();
    return roots;
}

const std::vector<Canvas*>& CanvasSystem::WorldCanvases() {
    SortCanvases();
    return worldRoots;
}

void CanvasSystem::LayoutTree(RectTransform& rt, bool everything) {
    const bool pending = rt.layoutPending;
    const std::uint32_t before = rt.stamp;
    walking = &rt;
    rt.EnsureLayout();
    walking = nullptr;
    rt.layoutPending = false;
    // Below an element that did not change, whose rectangle stayed and under which nothing
    // changed, every element is laid out already: walking them would change nothing.
    if (!everything && !pending && rt.stamp == before) return;
    for (Transform* child : rt.GetTransform().Children())
        if (auto* c = RectTransform::Of(child->GetGameObject())) LayoutTree(*c, everything);
}

void CanvasSystem::LayoutAll() {
    layoutDirty = false;
    fullLayout = false;
    SortCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) LayoutTree(roots[i]->GetRectTransform(), true);
    for (Canvas* c : worldRoots) LayoutTree(c->GetRectTransform(), true);
}

void CanvasSystem::LayoutChanged() {
    // The same walk as LayoutAll in the same order, through the changed parts only.
    layoutDirty = false;
    SortCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) LayoutTree(roots[i]->GetRectTransform(), false);
    for (Canvas* c : worldRoots) LayoutTree(c->GetRectTransform(), false);
}

// Goes through the tree in reverse drawing order, children from last to first and then the own
// graphic, so the first hit is the topmost.
Graphic* CanvasSystem::HitTree(RectTransform& rt, Vec2 p, bool blocks, bool isRoot) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveInHierarchy()) return nullptr;
    // A nested root canvas has its own entry in the root list and is tested there, with its own
    // order.
    if (!isRoot && rt.GetCanvas() && rt.GetCanvas()->IsRootCanvas()) return nullptr;
    // A group that doesn't block isn't a reason to skip the subtree: a group further down that
    // ignores its parents can turn blocking on again.
    if (CanvasGroup* g = rt.GetCanvasGroup(); g && g->IsEnabled())
        blocks = (blocks || g->IgnoreParentGroups()) && g->BlocksRaycasts();
    const auto& children = rt.GetTransform().Children();
    for (std::size_t i = children.size(); i-- > 0;) {
        auto* child = RectTransform::Of(children[i]->GetGameObject());
        if (!child) continue;
        if (Graphic* hit = HitTree(*child, p, blocks, false)) return hit;
    }
    Graphic* g = rt.GetGraphic();
    if (!blocks || !g || !g->RaycastTarget() || !g->IsActiveAndEnabled()) return nullptr;
    if (!rt.ContainsScreenPoint(p)) return nullptr;
    return g->HitsLocalPoint(rt.ScreenToLocal(p)) ? g : nullptr;
}

CanvasHit CanvasSystem::Raycast(Vec2 screenPoint) {
    SortCanvases();
    // From the topmost canvas down. One without an active raycaster is passed over, so canvases
    // beneath it can still be hit. World canvases take no part.
    for (std::size_t i = roots.size(); i-- > 0;) {
        Canvas* canvas = roots[i];
        auto* raycaster = canvas->GetGameObject().GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
        if (Graphic* g = HitTree(canvas->GetRectTransform(), screenPoint, true, true)) return {g, canvas};
    }
    return {};
}

void CanvasSystem::SetHovered(PointerState& s, GameObject* next) {
    GameObject* old = s.hovered.Get();
    // Moving within the same object raises nothing.
    if (old == next) return;
    s.data.hovered = next;
    for (Transform* t = old ? &old->GetTransform() : nullptr; t; t = t->Parent()) {
        // Stops at the first ancestor that also contains the new object. Going from child A to
        // child B of one panel, A gets an exit and B an enter, but the panel gets neither.
        if (next && (&next->GetTransform() == t || next->GetTransform().IsChildOf(*t))) break;
        SendTo<PointerExitHandler>(t->GetGameObject(),
                                   [&](PointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (Transform* t = next ? &next->GetTransform() : nullptr; t; t = t->Parent()) {
        if (old && (&old->GetTransform() == t || old->GetTransform().IsChildOf(*t))) break;
        SendTo<PointerEnterHandler>(t->GetGameObject(),
                                    [&](PointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
    s.hovered = next;
}

// Ends a press: up, then click, then end of drag. The state is cleared last, so the handlers still
// see the pressed object and the drag flag.
void CanvasSystem::Release(PointerState& s, bool click, GameObject* over) {
    s.data.hovered = over;
    if (GameObject* pressed = s.pressed.Get()) {
        s.data.pressed = pressed;
        SendTo<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(s.data); });
        // The click handler found under the release point must be the pressed object. Pressing a
        // button's label and releasing on its icon still clicks; releasing outside doesn't.
        if (click && s.eligibleForClick && FindHandler<PointerClickHandler>(over) == pressed)
            SendTo<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
    if (GameObject* drag = s.drag.Get(); drag && s.data.dragging)
        SendTo<EndDragHandler>(*drag, [&](EndDragHandler& h) { h.OnEndDrag(s.data); });
    s.data.dragging = false;
    s.data.pressed = nullptr;
    s.pressed.Reset();
    s.drag.Reset();
    s.active = false;
}

void CanvasSystem::ProcessTouch(const Touch& touch, PointerState& s, bool hover) {
    CanvasHit hit = Raycast(touch.position);
    GameObject* over = hit.Object();
    s.over = over != nullptr;
    s.data.position = touch.position;
    s.data.delta = touch.deltaPosition;
    switch (touch.phase) {
    case TouchPhase::Began: {
        // A new touch on a slot still in use ends the old press first, without a click.
        if (s.active) Release(s, false, over);
        s.active = true;
        s.eligibleForClick = true;
        s.data.pressPosition = touch.position;
        s.data.clickCount = touch.tapCount;
        s.data.dragging = false;
        // `hover` is false for the mouse's own finger. Slot 0 already tracks that hover, and a
        // second enter would count the mouse twice.
        if (hover) SetHovered(s, over);
        s.data.hovered = over;
        s.data.pressed = FindHandler<PointerDownHandler>(over);
        // Lets an object that handles clicks but not presses be clicked too.
        if (!s.data.pressed) s.data.pressed = FindHandler<PointerClickHandler>(over);
        s.pressed = s.data.pressed;
        s.drag = FindHandler<DragHandler>(over);
        Bubble<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(s.data); });
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
        if (!s.active) break;
        if (hover) SetHovered(s, over);
        s.data.hovered = over;
        GameObject* drag = s.drag.Get();
        if (drag && !s.data.dragging &&
            glm::distance(touch.position, s.data.pressPosition) >= DragThreshold()) {
            s.data.dragging = true;
            // Once a drag has begun, the release can no longer be a click.
            s.eligibleForClick = false;
            SendTo<BeginDragHandler>(*drag, [&](BeginDragHandler& h) { h.OnBeginDrag(s.data); });
        }
        // Read again because the begin handler may have destroyed the object. A finger at rest
        // sends no drag event.
        if ((drag = s.drag.Get()) && s.data.dragging && touch.phase == TouchPhase::Moved)
            SendTo<DragHandler>(*drag, [&](DragHandler& h) { h.OnDrag(s.data); });
        break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!s.active) break;
        // A cancelled touch still sends up and end of drag, but never a click.
        Release(s, touch.phase == TouchPhase::Ended, over);
        // A lifted finger hovers over nothing; this comes after the release so that up and click
        // arrive before the exit.
        if (hover) SetHovered(s, nullptr);
        break;
    }
}

void CanvasSystem::ProcessMouseHover() {
    PointerState& s = pointers[0];
    auto* input = engine.TryGet<InputSystem>();
    // Without a mouse, the last hovered object gets its exit once and the slot reports nothing
    // under it.
    if (!input || !input->MousePresent()) {
        if (s.hovered.WasSet()) SetHovered(s, nullptr);
        s.over = false;
        return;
    }
    CanvasHit hit = Raycast(input->MousePosition());
    s.data.position = input->MousePosition();
    s.data.delta = input->MouseDelta();
    s.over = hit.graphic != nullptr;
    SetHovered(s, hit.Object());
}

void CanvasSystem::Update() {
    if (layoutDirty) {
        if (fullLayout)
            LayoutAll();
        else
            LayoutChanged();
    }
    InputSystem& input = engine.Get<InputSystem>();
    for (int i = 1; i < maxPointers; ++i)
        if (!pointers[i].active) pointers[i].over = false;
    int mouseFinger = input.MouseFingerId();
    std::array<bool, maxPointers> seen{};
    for (const Touch& t : input.Touches()) {
        int index = t.fingerId + 1;
        if (index <= 0 || index >= maxPointers) continue;
        seen[index] = true;
        ProcessTouch(t, pointers[index], t.fingerId != mouseFinger);
    }
    // A pointer whose touch vanished without an end (the input was reset) is let go.
    for (int i = 1; i < maxPointers; ++i)
        if (pointers[i].active && !seen[i]) {
            Release(pointers[i], false, nullptr);
            SetHovered(pointers[i], nullptr);
        }
    ProcessMouseHover();
}

void CanvasSystem::DrawTree(RectTransform& rt, float alpha, bool isRoot, int sortingOrder, int canvasIndex,
                            std::vector<CanvasDrawItem>& out) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    if (!isRoot && rt.GetCanvas() && rt.GetCanvas()->IsRootCanvas()) return;
    if (CanvasGroup* g = rt.GetCanvasGroup(); g && g->IsEnabled())
        alpha = (g->IgnoreParentGroups() ? 1.0f : alpha) * g->Alpha();
    Graphic* g = rt.GetGraphic();
    if (g && g->IsActiveAndEnabled() && alpha > 0) {
        Color c = g->GetColor() * g->Tint();
        c.a *= alpha;
        CanvasDrawItem item;
        item.graphic = g;
        item.sortingOrder = sortingOrder;
        item.canvasIndex = canvasIndex;
        item.rect = rt.GetRect();
        rt.GetWorldCorners(item.corners);
        item.localToScreen = rt.GetTransform().LocalToWorld();
        item.color = c;
        item.alpha = alpha;
        bool draw = true;
        if (auto* image = dynamic_cast<Image*>(g)) {
            item.kind = CanvasDrawKind::Image;
            item.sprite = image->Sprite();
            item.imageType = image->Type();
            item.fillMethod = image->GetFillMethod();
            item.fillAmount = image->FillAmount();
            item.fillOrigin = image->FillOrigin();
            item.fillClockwise = image->FillClockwise();
            item.preserveAspect = image->PreserveAspect();
            item.border = image->Border();
            float ppu = image->PixelsPerUnit();
            item.pixelsPerUnit = std::isfinite(ppu) && ppu > 0 ? ppu : 1.0f;
            item.fillCenter = image->FillCenter();
            draw = c.a > 0;
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            item.kind = CanvasDrawKind::Image;
            item.texture = raw->Texture();
            draw = c.a > 0;
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            item.kind = CanvasDrawKind::Text;
            item.text = text->GetText();
            item.font = &text->GetFont();
            item.fontSize = text->FontSize();
            item.pixelScale = rt.GetTransform().LossyScale().y;
            item.alignment = text->Alignment();
            item.lineSpacing = text->LineSpacing();
            draw = c.a > 0 && !item.text.empty();
        } else if (auto* shape = dynamic_cast<Shape*>(g)) {
            item.kind = CanvasDrawKind::Shape;
            item.shape = shape->Kind();
            item.fill = shape->Filled();
            item.outline = shape->Outlined();
            // The graphic's colour tints a shape as it tints an image: a fade of it shows.
            Color tint = g->GetColor() * g->Tint();
            item.fillColor = shape->FillColor() * tint;
            item.fillColor.a *= alpha;
            item.outlineColor = shape->OutlineColor() * tint;
            item.outlineColor.a *= alpha;
            item.outlineWidth = shape->OutlineWidth();
            shape->EnsureBuilt();
            item.points = &shape->Points();
            draw = (item.fill && item.fillColor.a > 0) || (item.outline && item.outlineColor.a > 0);
        }
        if (draw) out.push_back(item);
    }
    for (Transform* child : rt.GetTransform().Children())
        if (auto* c = RectTransform::Of(child->GetGameObject()))
            DrawTree(*c, alpha, false, sortingOrder, canvasIndex, out);
}

void CanvasSystem::BuildDrawList(std::vector<CanvasDrawItem>& out) {
    out.clear();
    // `canvasIndex` is the place in this sorted list, so it can differ from one call to the next.
    SortCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i)
        DrawTree(roots[i]->GetRectTransform(), 1.0f, true, roots[i]->SortingOrder(), static_cast<int>(i),
                 out);
}

// Puts the items of all world canvases in one list and marks each canvas's stretch of it: canvases
// with 3 and 2 items give spans starting at 0 and 3. A canvas that draws nothing gets no span.
void CanvasSystem::BuildWorldDrawList(std::vector<CanvasDrawItem>& items,
                                      std::vector<WorldCanvasSpan>& spans) {
    items.clear();
    spans.clear();
    SortCanvases();
    for (std::size_t i = 0; i < worldRoots.size(); ++i) {
        Canvas* c = worldRoots[i];
        int first = static_cast<int>(items.size());
        DrawTree(c->GetRectTransform(), 1.0f, true, 0, static_cast<int>(i), items);
        int count = static_cast<int>(items.size()) - first;
        if (count > 0) spans.push_back({c, first, count});
    }
}

} // namespace Platform
