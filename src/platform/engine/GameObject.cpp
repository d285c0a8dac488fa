/*
 * Creates, activates, copies and destroys trees of game objects. A tree is built detached, where
 * nothing wakes, and ObjectBuilder::Place then links it under a parent or into a scene's root list
 * and calls RefreshActive, which settles the active state and wakes the components. SetActive
 * leads into the same RefreshActive, so WakeComponent is the one place here that calls Awake and
 * OnEnable. Copying takes two passes: CopyNode clones the nodes while filling a map from original
 * to copy, then CopyTree redirects references through that map. Freeing is left to the engine.
 */
#include "platform/engine/GameObject.h"

#include <cassert>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(GameObject)

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    GameObject& go = Engine::Current().NewObject(std::move(name));
    ObjectBuilder::Place(go, parent, nullptr);
    return go;
}

GameObject& GameObject::CreateInactive(std::string name, Transform* parent) {
    GameObject& go = Engine::Current().NewObject(std::move(name));
    // Cleared before Place, because Place ends in RefreshActive, which would otherwise make the
    // object active at once.
    go.activeSelf = false;
    ObjectBuilder::Place(go, parent, nullptr);
    return go;
}

// Only the root's scene field counts: Place sets it on an object without a parent and leaves it
// alone on one placed under a parent.
Scene* GameObject::GetScene() const {
    const Transform* t = transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject().scene;
}

void GameObject::SetLayer(int value) {
    // The range matches the 32 bits of LayerMask, where layer 31 is the top bit and a layer
    // outside the range gives an empty mask.
    if (value < 0 || value > 31) {
        Log::Error("GameObject.SetLayer: layer {} of '{}' is outside 0..31", value, Name());
        return;
    }
    if (layer == value) return;
    layer = value;
    transform->TellLayerChanged();
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* p = transform->Parent();
    // A root has no parent to hold it back, so it counts as having an active one. Under an
    // inactive parent only activeSelf changes, and nothing wakes until the parent does.
    RefreshActive(p ? p->GetGameObject().ActiveInHierarchy() : true);
}

namespace {
// The children lists that activation walks copy, one after another on one stack (a nested walk
// copies above its parent's and takes its part off again), so that switching a pooled object on
// or off allocates nothing once the stack has grown to the deepest tree.
std::vector<Transform*>& ChildScratch() {
    static std::vector<Transform*> scratch = [] {
        std::vector<Transform*> v;
        v.reserve(256);
        return v;
    }();
    return scratch;
}
} // namespace

void GameObject::RefreshActive(bool parentActive) {
    Scene* s = GetScene();
    // All conditions must hold together, so an object in no scene, or in one whose runtime flag is
    // off, stays inactive even with activeSelf set.
    bool now = parentActive && activeSelf && s && s->runtime && !IsDestroying();
    if (now == activeInHierarchy) {
        // Children may still differ (a reparented subtree), so walk them when
        // active.
        if (!now) return;
        for (std::size_t i = 0; i < transform->children.size(); ++i)
            transform->children[i]->GetGameObject().RefreshActive(true);
        return;
    }
    if (now) {
        activeInHierarchy = true;
        // The flag is set before this loop, so a component added during an Awake is woken by
        // Attach straight away; when the loop reaches it, WakeComponent finds its flags set and
        // does nothing. The loop stops if a callback deactivates this object.
        for (std::size_t i = 0; i < components.size() && activeInHierarchy; ++i)
            WakeComponent(*components[i]);
        if (!activeInHierarchy) return;
        // A copy of the children, since a waking component may reparent or create children.
        const std::size_t base = ChildScratch().size();
        ChildScratch().insert(ChildScratch().end(), transform->children.begin(), transform->children.end());
        const std::size_t end = ChildScratch().size();
        // Walks by index, since a nested walk may grow the vector and move its storage. With two
        // children here, base is 0 and end is 2; a child with three children of its own uses
        // entries 2 to 4 and shrinks the stack back to 2.
        for (std::size_t i = base; i < end; ++i) {
            Transform* c = ChildScratch()[i];
            // Skips a child that an earlier callback moved elsewhere, and passes the current flag
            // rather than true, because a child's callback may have switched this object off.
            if (c->parent == transform) c->GetGameObject().RefreshActive(activeInHierarchy);
        }
        ChildScratch().resize(base);
    } else {
        const std::size_t base = ChildScratch().size();
        ChildScratch().insert(ChildScratch().end(), transform->children.begin(), transform->children.end());
        const std::size_t end = ChildScratch().size();
        for (std::size_t i = base; i < end; ++i) {
            Transform* c = ChildScratch()[i];
            if (c->parent == transform) c->GetGameObject().RefreshActive(false);
        }
        ChildScratch().resize(base);
        // Cleared only after the children are done, so their OnDisable still sees this object as
        // active, while its own components, disabled last to first, see it as inactive.
        activeInHierarchy = false;
        for (std::size_t i = components.size(); i-- > 0;) {
            Component& c = *components[i];
            if (c.enabledCalled) {
                // Cleared before the call, so that a nested deactivation from inside OnDisable
                // cannot call it a second time.
                c.enabledCalled = false;
                c.OnDisable();
            }
        }
    }
}

// Safe to call repeatedly: awake lets Awake run once in the component's life, and enabledCalled
// pairs each OnEnable with one OnDisable. Both are set before their callback, so re-entry does not
// repeat it.
void GameObject::WakeComponent(Component& c) {
    if (!activeInHierarchy || c.IsDestroying()) return;
    if (!c.awake) {
        c.awake = true;
        c.Awake();
        // Awake may have deactivated the object or destroyed the component, in which case OnEnable
        // must not follow.
        if (!activeInHierarchy || c.IsDestroying()) return;
    }
    if (c.enabled && !c.enabledCalled) {
        c.enabledCalled = true;
        c.OnEnable();
        if (!c.started) Engine::Current().QueueStart(c);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    bool isTransform = dynamic_cast<Transform*>(&c) != nullptr;
    if (isTransform && transform) {
        Log::Error("GameObject.AddComponent: '{}' already has a Transform", Name());
        return;
    }
    components.push_back(std::move(component));
    if (isTransform) {
        transform = static_cast<Transform*>(&c);
        // Marked awake so that WakeComponent never calls Awake on it; the early return also skips
        // registration with the engine.
        c.awake = true;
        return;
    }
    // By now the component has its owner, is in the list and is registered, so its Awake can
    // already find it through GetComponent.
    Engine::Current().RegisterComponent(c);
    WakeComponent(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // The isComponent test is what makes the downcast of the factory's result below valid.
    if (!type.isComponent || !type.factory || &type == &Transform::StaticType()) {
        Log::Error("GameObject.AddComponent: '{}' is not a component type that can "
                   "be added",
                   type.fullName);
        return nullptr;
    }
    std::unique_ptr<Component> c(static_cast<Component*>(type.factory()));
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroy: a Transform cannot be destroyed; destroy its "
                   "GameObject instead");
        return;
    }
    Engine::Current().QueueDestroy(*object);
}

// Unlike Destroy, this does not test IsDestroying, so an object already waiting for the end of the
// frame can still be destroyed at once.
void DestroyImmediate(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("DestroyImmediate: a Transform cannot be destroyed; destroy its "
                   "GameObject instead");
        return;
    }
    Engine::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject& object) {
    SceneManager& scenes = Engine::Current().Scenes();
    GameObject* root = &object.GetTransform().Root().GetGameObject();
    if (root != &object)
        Log::Warning("DontDestroyOnLoad: '{}' is not a root; its root is kept instead", object.Name());
    scenes.MoveGameObjectToScene(*root, scenes.PersistentScene());
}

GameObject& ObjectBuilder::NewDetached(std::string name) {
    return Engine::Current().NewObject(std::move(name));
}

// Unlike Attach, this never wakes the component. Use it before Place: on an object that is already
// active, RefreshActive sees no change and walks only the children, leaving the new component
// asleep.
void ObjectBuilder::AddComponent(GameObject& go, std::unique_ptr<Component> c, bool enabled) {
    c->owner = &go;
    c->enabled = enabled;
    Component& ref = *c;
    go.components.push_back(std::move(c));
    Engine::Current().RegisterComponent(ref);
}

// With a parent, `scene` is ignored; without one, a null `scene` means the active scene. Linking
// must come before RefreshActive, which finds the scene through the root and wakes nothing without
// one.
void ObjectBuilder::Place(GameObject& root, Transform* parent, Scene* scene) {
    Transform& rt = root.GetTransform();
    if (parent) {
        rt.AttachTo(parent, -1);
    } else {
        Scene* s = scene ? scene : &Engine::Current().Scenes().ActiveScene();
        root.scene = s;
        s->roots.push_back(&root);
    }
    rt.Invalidate();
    root.RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void ObjectBuilder::Discard(GameObject& root) {
    Engine::Current().DestroyNow(root);
}

GameObject& ObjectBuilder::CopyDetached(const GameObject& original) {
    return Detail::CopyTree(original, nullptr, nullptr);
}

namespace Detail {

namespace {
struct CopyContext {
    // Maps each copied game object, Transform and component to its copy.
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> copies;
};

GameObject& CopyNode(const GameObject& src, GameObject* parent, CopyContext& ctx) {
    GameObject& dst = ObjectBuilder::NewDetached(src.Name());
    ctx.map[&src] = &dst;
    ctx.map[&src.GetTransform()] = &dst.GetTransform();
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    ObjectBuilder::SetActiveSelf(dst, src.ActiveSelf());
    Transform& st = src.GetTransform();
    Transform& dt = dst.GetTransform();
    dt.SetLocalPositionAndRotation(st.LocalPosition(), st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    if (parent) ObjectBuilder::SetParent(dst, *parent);
    for (auto& comp : src.Components()) {
        // The new object already has its own Transform, whose pose was set above.
        if (comp.get() == &st) continue;
        const TypeInfo& type = comp->GetType();
        if (!type.factory) continue;
        std::unique_ptr<Component> copy(static_cast<Component*>(type.factory()));
        FieldCollector collect;
        comp->Accept(collect);
        FieldCopier copier(collect.fields);
        // References copied here still point into the original tree; CopyTree redirects them
        // later.
        copy->Accept(copier);
        ctx.map[comp.get()] = copy.get();
        ctx.copies.push_back(copy.get());
        ObjectBuilder::AddComponent(dst, std::move(copy), comp->IsEnabled());
    }
    for (Transform* child : st.Children()) CopyNode(child->GetGameObject(), &dst, ctx);
    return dst;
}
} // namespace

GameObject& CopyTree(const GameObject& original, const Object* find, Object** found) {
    CopyContext ctx;
    GameObject& root = CopyNode(original, nullptr, ctx);
    RefVisitor remap([&](Object* o) -> Object* {
        auto it = ctx.map.find(o);
        return it == ctx.map.end() ? o : it->second;
    });
    // Runs after the whole tree is cloned, since a component may refer to a node that is copied
    // after it. A target missing from the map lies outside the tree and is kept.
    for (Component* c : ctx.copies) c->Accept(remap);
    if (found) {
        auto it = ctx.map.find(find);
        *found = it == ctx.map.end() ? nullptr : it->second;
    }
    return root;
}

GameObject& InstantiateTree(const GameObject& original, Transform* parent, std::optional<Vec3> position,
                            std::optional<Quat> rotation, const Object* find, Object** found) {
    GameObject& root = CopyTree(original, find, found);
    Transform& rt = root.GetTransform();
    // Without a position the copy keeps the original's local pose, relative to
    // its new parent.
    if (position || rotation) {
        // The given position and rotation are in world space, and a missing one is filled in from
        // the original's local pose. With an unrotated, unscaled parent at (10,0,0), a local
        // position of (1,0,0) and only a rotation given, p is (11,0,0) and turns back into (1,0,0)
        // below.
        Vec3 p = position.value_or(parent ? parent->TransformPoint(rt.LocalPosition()) : rt.LocalPosition());
        Quat q = rotation.value_or(parent ? parent->Rotation() * rt.LocalRotation() : rt.LocalRotation());
        if (parent) {
            rt.SetLocalPositionAndRotation(parent->InverseTransformPoint(p),
                                           Math::SafeNormalize(glm::inverse(parent->Rotation()) * q));
        } else {
            rt.SetLocalPositionAndRotation(p, q);
        }
    }
    // Placed last, so that Awake and OnEnable run with the final pose and remapped references.
    ObjectBuilder::Place(root, parent, nullptr);
    return root;
}

} // namespace Detail

GameObject& Instantiate(const GameObject& original, Transform* parent, std::optional<Vec3> position,
                        std::optional<Quat> rotation) {
    return Detail::InstantiateTree(original, parent, position, rotation, nullptr, nullptr);
}

} // namespace Platform
