#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Platform {

class Scene;

/// A node of the scene: name, tag, layer, activation, one Transform and ordered
/// components. Created through GameObject::Create or Instantiate; owned by the
/// engine; freed by Destroy.
class GameObject final : public Object {
    GRAVIK_OBJECT(GameObject, Object)

public:
    /// Makes a new active object in the active scene (or under `parent`, in its
    /// scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Same, created inactive: nothing on it wakes until it is activated.
    static GameObject& CreateInactive(std::string name = "GameObject", Transform* parent = nullptr);

    GameObject();
    ~GameObject() override;

    Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const;

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    /// Layers outside 0..31 are refused with an error.
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Not being destroyed and active in the hierarchy.
    bool InPlay() const override { return !IsDestroying() && activeInHierarchy; }
    /// Activation runs Awake (first time) and OnEnable parent first; deactivation
    /// runs OnDisable children first.
    void SetActive(bool value);

    /// Adds a component of type T; on an object active in the hierarchy its Awake
    /// and OnEnable run before this returns.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component by type (from the registry); null for abstract or
    /// non-component types.
    Component* AddComponent(const TypeInfo& type);

    /// First component of type T (or derived), or null. Components being
    /// destroyed still count until the end of the frame.
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = As<T>(*c)) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (auto* t = As<T>(*c)) out.push_back(t);
    }
    template <class T> T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return &AddComponent<T>();
    }
    /// Depth-first in hierarchy order, this object first. Inactive objects are
    /// skipped unless `includeInactive`; disabled components are returned.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This object, then its parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class V> void Reflect(V& v) { Object::Reflect(v); }

private:
    // The component as a T, or null. A final type with its own reflection can be told by its type
    // record alone, which spares the run-time cast: searches up and down the tree for the canvas
    // or the level run many times a step.
    template <class T> static T* As(Component& c) {
        if constexpr (std::is_final_v<T> && OwnTypeRecord<T>)
            return &c.GetType() == &T::StaticType() ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }
    template <class T> static constexpr bool OwnTypeRecord = requires {
        typename T::ReflectedSelf;
        requires std::is_same_v<typename T::ReflectedSelf, T>;
    };

    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    friend class ObjectBuilder;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void WakeComponent(Component& c);

    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    Scene* scene = nullptr;
    std::size_t storeIndex = 0;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform->Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    GetComponents(out);
    for (Transform* child : transform->Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

/// Deep copy of `original` and its children with every component and field.
/// References that point inside the copied tree are remapped to the copy;
/// others are kept. The copy is placed under `parent` (or at the root of the
/// active scene) and, when active, wakes before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        std::optional<Vec3> position = std::nullopt,
                        std::optional<Quat> rotation = std::nullopt);
/// Copies the component's whole object and returns the copy's matching
/// component.
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr, std::optional<Vec3> position = std::nullopt,
               std::optional<Quat> rotation = std::nullopt);

/// Destroys an object (with its children) or a component at the end of the
/// frame.
void Destroy(Object* object);
inline void Destroy(Object& object) {
    Destroy(&object);
}
/// Destroys now. Avoid during a walk of the same objects; prefer Destroy.
void DestroyImmediate(Object* object);
/// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

/// Builds object trees outside the world (for copies and file loads), then
/// places them so that everything wakes at once. Engine-internal.
class ObjectBuilder {
public:
    /// A new object in no scene and with no parent: nothing on it wakes.
    static GameObject& NewDetached(std::string name);
    static void SetActiveSelf(GameObject& go, bool active) { go.activeSelf = active; }
    /// Adds without waking; registered for ticking.
    static void AddComponent(GameObject& go, std::unique_ptr<Component> c, bool enabled);
    static void SetParent(GameObject& child, GameObject& parent) {
        child.transform->AttachTo(parent.transform, -1);
    }
    /// Puts a detached root under `parent` or into `scene`, then wakes what is
    /// active.
    static void Place(GameObject& root, Transform* parent, Scene* scene);
    /// A copy of `original` (see Instantiate) that stays detached.
    static GameObject& CopyDetached(const GameObject& original);
    /// Frees a detached tree that never woke (a failed load).
    static void Discard(GameObject& root);
};

namespace Detail {
/// Copies `original` detached from the world; `found` receives the copy of
/// `find`.
GameObject& CopyTree(const GameObject& original, const Object* find, Object** found);
/// Copies `original`; `found` receives the copy of `find` (an object or
/// component inside it).
GameObject& InstantiateTree(const GameObject& original, Transform* parent, std::optional<Vec3> position,
                            std::optional<Quat> rotation, const Object* find, Object** found);
} // namespace Detail

template <class T>
T& Instantiate(const T& component, Transform* parent, std::optional<Vec3> position,
               std::optional<Quat> rotation) {
    Object* found = nullptr;
    Detail::InstantiateTree(component.GetGameObject(), parent, position, rotation, &component, &found);
    return *static_cast<T*>(found);
}

} // namespace Platform
