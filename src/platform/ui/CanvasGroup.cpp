/*
 * Stores a group's four settings, raises `changed` when one of them really changes, and answers
 * what applies to an object by walking up its parents. Nothing is cached: each static query
 * repeats the walk, so it sees the current hierarchy and enabled flags.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/Serialization.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GRAVIK_REGISTER(CanvasGroup)

void CanvasGroup::Awake() {
    auto* rt = GetGameObject().GetOrAddComponent<RectTransform>();
    // The first group to wake on an object keeps the link.
    if (!rt->group) rt->group = this;
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = GetGameObject().GetComponent<RectTransform>(); rt && rt->group == this)
        rt->group = nullptr;
}

void CanvasGroup::OnEnable() {
    changed.Invoke();
}
void CanvasGroup::OnDisable() {
    changed.Invoke();
}

void CanvasGroup::Changed() {
    changed.Invoke();
}

void CanvasGroup::SetAlpha(float value) {
    // Clamped before the comparison, so setting 1.5 on a group at 1 raises nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == alpha) return;
    alpha = value;
    Changed();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == interactable) return;
    interactable = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == blocksRaycasts) return;
    blocksRaycasts = value;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups) return;
    ignoreParentGroups = value;
    Changed();
}

namespace {
// Visits enabled groups from the object itself upwards. A group that ignores its parents is still
// applied before the walk stops; a disabled one is skipped along with its ignore flag.
template <class F> void ForGroups(const GameObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        auto* g = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!g || !g->IsEnabled()) continue;
        f(*g);
        if (g->IgnoreParentGroups()) return;
    }
}
} // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    // Two nested groups at 0.5 give 0.25; with no group the result is 1.
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
    return ok;
}

} // namespace Platform
