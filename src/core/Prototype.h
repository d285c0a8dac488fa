#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace NimbKit {

/// Template cloning with reuse, keyed by the template itself. The template lives in the scene
/// and hides itself when it starts; Instantiate on it hands out a copy next to it (same parent,
/// same local pose), reusing the most recently returned copy first. ReturnToPool on a copy puts
/// it back. Destroying the template destroys its idle copies; copies in use are left alone.
class Prototype : public Platform::Behaviour {
    GRAVIK_OBJECT(Prototype, Platform::Behaviour)

public:
    /// Raised on a copy when it is put back into its template's pool.
    Platform::Event<> OnReturnToPool;

    /// True for a template (no original).
    bool isOriginalPrototype() const { return !_originalPrototype.WasSet(); }
    /// A copy's template; null for a template (or once the template is gone).
    Prototype* originalPrototype() const { return _originalPrototype.Get(); }
    /// Idle copies of a template, oldest first.
    const std::vector<Platform::Ref<Prototype>>& InstancePool() const { return _instancePool; }

    /// On a template: the most recently returned idle copy, activated (nothing else about it is
    /// reset), or a new copy under the template's parent with the template's local pose. Returns
    /// the copy's T component, or null when the copy has none.
    template <class T> T* Instantiate() {
        Prototype& copy = InstantiatePrototype();
        return copy.GetGameObject().GetComponent<T>();
    }
    /// The T component of the template (of this object when it is the template); null when none.
    template <class T> T* GetOriginal() {
        Prototype* o = isOriginalPrototype() ? this : originalPrototype();
        return o ? o->GetGameObject().GetComponent<T>() : nullptr;
    }
    /// On a copy: puts it back into its template's pool. On a template: logs an error and
    /// destroys the template's object. A copy already idle is not pooled twice.
    void ReturnToPool();
    /// Deactivates `instance`, appends it to this template's pool and raises its OnReturnToPool.
    /// Logs an error (and goes on) when this is itself a copy; ignores an instance already idle.
    void AddToPool(Prototype& instance);

    /// The copy of Instantiate as its Prototype component.
    Prototype& InstantiatePrototype();

    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("_originalPrototype", _originalPrototype);
        v("_instancePool", _instancePool);
    }

private:
    Platform::Ref<Prototype> _originalPrototype;
    std::vector<Platform::Ref<Prototype>> _instancePool;
};

} // namespace NimbKit
