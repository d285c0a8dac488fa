/*
 * Recycles copies of a scene template through a list kept on the template itself. A copy is taken
 * from the back of that list or freshly instantiated, and returning it follows its link to the
 * template, which hides and stores it. That link also tells the two roles apart: an object without
 * one is a template.
 */
#include "core/Prototype.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace NimbKit {

GRAVIK_REGISTER(Prototype)

using Platform::Log;

void Prototype::Start() {
    if (isOriginalPrototype()) GetGameObject().SetActive(false);
}

Prototype& Prototype::InstantiatePrototype() {
    // References whose object has been destroyed come back null and are dropped on the way.
    while (!_instancePool.empty()) {
        Prototype* idle = _instancePool.back().Get();
        _instancePool.pop_back();
        if (!idle) continue;
        idle->GetGameObject().SetActive(true);
        return *idle;
    }
    Platform::Transform& t = GetTransform();
    // Instantiate copies every component, a rectangle transform's anchors, pivot and size
    // difference included; the local pose is set again so the copy sits exactly where we are.
    Prototype& copy = Platform::Instantiate(*this, t.Parent());
    Platform::Transform& ct = copy.GetTransform();
    ct.SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    ct.SetLocalScale(t.LocalScale());
    copy._instancePool.clear();
    // Set before the copy starts, because Start hides any object that has no original.
    copy._originalPrototype = this;
    copy.GetGameObject().SetActive(true);
    return copy;
}

void Prototype::ReturnToPool() {
    // Null for a template and for a copy whose template is gone, so both end in destruction below.
    if (Prototype* original = originalPrototype()) {
        original->AddToPool(*this);
        return;
    }
    Log::Error("Can't return to pool because the original prototype doesn't exist. Is this prototype the "
               "original?");
    Platform::Destroy(&GetGameObject());
}

void Prototype::AddToPool(Prototype& instance) {
    if (!isOriginalPrototype())
        Log::Error("Adding {} to prototype pool of {} but this appears to be an instance itself?",
                   instance.GetGameObject().Name(), GetGameObject().Name());
    // A second entry would let one copy be handed out to two callers.
    bool idle = std::any_of(_instancePool.begin(), _instancePool.end(),
                            [&](const Platform::Ref<Prototype>& r) { return r.Get() == &instance; });
    if (idle) return;
    instance.GetGameObject().SetActive(false);
    _instancePool.push_back(&instance);
    instance.OnReturnToPool.Invoke();
}

void Prototype::OnDestroy() {
    for (auto& ref : _instancePool)
        if (Prototype* p = ref.Get()) Platform::Destroy(&p->GetGameObject());
    _instancePool.clear();
}

} // namespace NimbKit
