/*
 * Ties a canvas to the RectTransform on its object and to the canvas service, and derives its size
 * from the screen. Enabling, disabling and mode changes bump the structure epoch. Scale and size
 * are computed on demand: both getters go through RefreshRoot, which does work only when the
 * screen or the scaler's result has changed.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GRAVIK_REGISTER(Canvas)

void Canvas::Awake() {
    rectTransform = GetGameObject().GetOrAddComponent<RectTransform>();
    rectTransform->canvas = this;
    if (!scaler) scaler = GetGameObject().GetComponent<CanvasScaler>();
}

void Canvas::OnEnable() {
    Engine::Current().Get<CanvasSystem>().Register(*this);
    CanvasSystem::NoteStructureChanged();
}

void Canvas::OnDisable() {
    // TryGet, unlike the Get in OnEnable, copes with a service that isn't there.
    if (auto* system = Engine::Current().TryGet<CanvasSystem>()) system->Unregister(*this);
    CanvasSystem::NoteStructureChanged();
}

void Canvas::OnDestroy() {
    // Cleared only if it still points here, so another canvas's link survives.
    if (auto* rt = GetGameObject().GetComponent<RectTransform>(); rt && rt->canvas == this)
        rt->canvas = nullptr;
}

void Canvas::SetRenderMode(RenderMode value) {
    if (value == renderMode) return;
    renderMode = value;
    if (rectTransform) rectTransform->Changed();
    CanvasSystem::NoteStructureChanged();
}

void Canvas::SetOverrideSorting(bool value) {
    overrideSorting = value;
    CanvasSystem::NoteStructureChanged();
}

bool Canvas::IsRootCanvas() const {
    if (!IsEnabled()) return false;
    if (overrideSorting) return true;
    // One enabled canvas anywhere above makes this one a part of it; disabled ones don't count.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsEnabled()) return false;
    return true;
}

RectTransform& Canvas::GetRectTransform() const {
    if (rectTransform) return *rectTransform;
    return *GetGameObject().GetOrAddComponent<RectTransform>();
}

std::uint32_t Canvas::RefreshRoot() {
    const ScreenState& screen = Engine::Current().ScreenData();
    float next = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen.width, screen.height) : 1.0f;
    // `seenWidth` and `seenHeight` start at -1, so the first call on a real screen computes the
    // size. A 1080 x 1920 screen at scale 2 gives 540 x 960 units.
    if (screen.width != seenWidth || screen.height != seenHeight || next != scale) {
        seenWidth = screen.width;
        seenHeight = screen.height;
        scale = next;
        size = Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale;
        ++rootStamp;
    }
    return rootStamp;
}

float Canvas::ScaleFactor() {
    RefreshRoot();
    return scale;
}

Vec2 Canvas::CanvasSize() {
    RefreshRoot();
    return size;
}

} // namespace Platform
