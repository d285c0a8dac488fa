/*
 * Creates and looks up one persistent component per service type. Scan gathers the concrete types
 * under a base, sorts them and passes the absent ones to Ensure, which builds a root object for
 * each. Find is the shared existence test, so a service counts only while it sits on a live root
 * of the persistent scene.
 */
#include "core/AutoCreatedServices.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace NimbKit {

using namespace Platform;

Component* AutoCreatedServices::Find(const TypeInfo& type) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* root : engine->Scenes().PersistentScene().Roots()) {
        if (root->IsDestroying()) continue;
        for (auto& c : root->Components())
            if (&c->GetType() == &type && !c->IsDestroying()) return c.get();
    }
    return nullptr;
}

Component* AutoCreatedServices::Ensure(const TypeInfo& type) {
    if (Component* existing = Find(type)) return existing;
    if (!Engine::CurrentOrNull()) {
        Log::Error("AutoCreatedServices: cannot create '{}': no engine is running", type.fullName);
        return nullptr;
    }
    if (!type.isComponent || !type.factory) {
        Log::Error("AutoCreatedServices: cannot create '{}': not a concrete component type", type.fullName);
        return nullptr;
    }
    GameObject& go = GameObject::Create(type.fullName);
    // Find searches just the persistent scene, so without this a later Ensure would build a second
    // service.
    DontDestroyOnLoad(go);
    return go.AddComponent(type);
}

int AutoCreatedServices::Scan(const TypeInfo& base) {
    std::vector<const TypeInfo*> types = TypeRegistry::Derived(base);
    std::erase_if(types, [](const TypeInfo* t) { return !t->isComponent || !t->factory; });
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
        if (a->executionOrder != b->executionOrder) return a->executionOrder < b->executionOrder;
        // The name breaks ties, making creation order repeatable.
        return a->fullName < b->fullName;
    });
    int created = 0;
    for (const TypeInfo* type : types) {
        // Ensure also returns existing services, so this check keeps them out of the count.
        if (Find(*type)) continue;
        if (Ensure(*type)) ++created;
    }
    return created;
}

} // namespace NimbKit
