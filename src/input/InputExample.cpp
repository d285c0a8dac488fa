/*
 * Mirrors touch events as copied objects: down makes a panel, held refreshes it, up destroys it,
 * and a tap leaves a short-lived marker. Panels are keyed by finger id, with at most one entry per
 * id. Both lists hold references that read null once their object is destroyed, so lookups can
 * fail, and the sweep only drops markers already gone.
 */
#include "input/InputExample.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::TouchInput {

using namespace Platform;

GRAVIK_REGISTER(InputExample, "BrelkTools.TouchInput.InputExample")

void InputExample::Awake() {
    Base::Awake();
    // The templates are never shown themselves.
    if (GameObject* t = infoPanel.Get()) t->SetActive(false);
    if (GameObject* t = tapMarker.Get()) t->SetActive(false);
}

// A disabled component gets no up event, so whatever is still on screen has to be destroyed here.
void InputExample::OnDisable() {
    Base::OnDisable();
    for (Panel& p : panels) Destroy(p.object.Get());
    panels.clear();
    for (Marker& m : markers) Destroy(m.object.Get());
    markers.clear();
}

std::string InputExample::Describe(const FingerTouch& finger) {
    // A finger that landed at (100, 100) and is now at (103, 104) reads DRAG 5.00.
    return fmt::format("FINGER {}\nOVER UI {}\nDRAG {:.2f}\nHOLD {:.2f}", finger.id,
                       finger.isOverUI ? "YES" : "NO", glm::length(finger.Diff()), finger.holdDuration);
}

GameObject* InputExample::Copy(const GameObject* original, Vec2 at) {
    if (!original) return nullptr;
    Transform* parent = container.Get();
    if (!parent) parent = original->GetTransform().Parent();
    GameObject& copy = Instantiate(*original, parent);
    // Pixels become world units unchanged, so copies meet the finger only where the two coincide.
    copy.GetTransform().SetPosition(Vec3(at, 0));
    copy.SetActive(true);
    return &copy;
}

void InputExample::Refresh(GameObject& panel, const FingerTouch& finger) {
    panel.GetTransform().SetPosition(Vec3(finger.current, 0));
    if (Text* text = panel.GetComponentInChildren<Text>(true)) text->SetText(Describe(finger));
}

// Null for an unknown id and also for an entry whose object is gone.
GameObject* InputExample::PanelOf(int id) const {
    for (const Panel& p : panels)
        if (p.id == id) return p.object.Get();
    return nullptr;
}

int InputExample::TapMarkerCount() const {
    return static_cast<int>(std::count_if(markers.begin(), markers.end(),
                                          [](const Marker& m) { return m.object.Get() != nullptr; }));
}

void InputExample::OnDown(const FingerTouch& finger) {
    SweepMarkers();
    // A finger id seen again before its up (a lost touch) gets its panel back rather than a second.
    if (GameObject* old = PanelOf(finger.id)) Destroy(old);
    // Needed even when the lookup gave null: a dead entry left in front would hide the new panel
    // from PanelOf.
    std::erase_if(panels, [&](const Panel& p) { return p.id == finger.id; });
    GameObject* panel = Copy(infoPanel.Get(), finger.current);
    if (!panel) {
        Log::Warning("InputExample {}: no info panel to show finger {}", GetGameObject().Name(), finger.id);
        return;
    }
    Refresh(*panel, finger);
    panels.push_back(Panel{finger.id, panel});
}

void InputExample::OnHeld(const FingerTouch& finger) {
    SweepMarkers();
    if (GameObject* panel = PanelOf(finger.id)) Refresh(*panel, finger);
}

void InputExample::OnUp(const FingerTouch& finger) {
    if (GameObject* panel = PanelOf(finger.id)) Destroy(panel);
    std::erase_if(panels, [&](const Panel& p) { return p.id == finger.id; });
    SweepMarkers();
}

void InputExample::OnTap(const FingerTouch& finger) {
    GameObject* marker = Copy(tapMarker.Get(), finger.current);
    if (!marker) return;
    markers.push_back(Marker{marker});
    // Gone after its time, whether or not another touch comes.
    Ref<GameObject> handle(marker);
    // OnDisable may destroy the marker before this fires; the captured reference then reads null,
    // where a raw pointer would dangle.
    Tweens::DelayedCall(tapMarkerSeconds, [handle] { Destroy(handle.Get()); }).SetLink(this);
}

void InputExample::SweepMarkers() {
    std::erase_if(markers, [](const Marker& m) { return m.object.Get() == nullptr; });
}

} // namespace BrelkTools::TouchInput
