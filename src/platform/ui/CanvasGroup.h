#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {

class GameObject;

/// Alpha and interaction for a whole subtree. Alpha multiplies down the tree; interactable and
/// blocksRaycasts hold only if every group above (up to one with `ignoreParentGroups`) agrees.
/// A disabled group has no effect.
class CanvasGroup final : public Behaviour {
    GRAVIK_OBJECT(CanvasGroup, Behaviour)

public:
    float Alpha() const { return alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// Raised after any of the four values changed.
    Event<> changed;

    /// The combined group alpha / interactable / blocksRaycasts that apply to `object`.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

private:
    void Changed();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace Platform
