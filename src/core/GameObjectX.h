#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture2D.h"
#include "platform/rig/Camera.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Core::Extensions {

/// Layer culling of a camera: the bit of a layer (0..31, or a layer name from the collision layers)
/// in its culling mask. A layer outside 0..31 or an unknown name logs one error and changes nothing
/// (Includes answers false).
class CameraX {
public:
    static void LayerCullingShow(Platform::Camera& camera, int layer);
    static void LayerCullingShow(Platform::Camera& camera, std::string_view layerName);
    static void LayerCullingHide(Platform::Camera& camera, int layer);
    static void LayerCullingHide(Platform::Camera& camera, std::string_view layerName);
    static void LayerCullingToggle(Platform::Camera& camera, int layer);
    static void LayerCullingToggle(Platform::Camera& camera, std::string_view layerName);
    static bool LayerCullingIncludes(const Platform::Camera& camera, int layer);
    static bool LayerCullingIncludes(const Platform::Camera& camera, std::string_view layerName);
};

/// Field-by-field copies between two components of one type.
class ComponentX {
public:
    /// When `target` and `source` have the same type, copies every reflected field of `source`
    /// into `target` (matched by name) and returns `target`; a field whose value cannot be copied
    /// (its type differs in the two) logs "GetCopyOf error" with its name and is left as it was.
    /// Null, with nothing copied, when the types differ.
    static Platform::Component* CopyFieldsOf(Platform::Component& target, const Platform::Component& source);
    template <class T> static T* CopyFieldsOf(T& target, const T& source) {
        return static_cast<T*>(CopyFieldsOf(static_cast<Platform::Component&>(target),
                                            static_cast<const Platform::Component&>(source)));
    }
};

/// Scene-object helpers of the tool kit.
class GameObjectX {
public:
    /// Sets the object's layer, and every descendant's when `recursively`. A layer outside 0..31
    /// is refused (one error, nothing changed).
    static void SetLayer(Platform::GameObject& object, int layer, bool recursively = false);
    template <class T> static T* GetOrAddComponent(Platform::GameObject& object) {
        return object.GetOrAddComponent<T>();
    }
    /// Adds to `object` a component of `component`'s type (it wakes as any added component does)
    /// and copies `component`'s fields into it. Null, with one error, for a type that cannot be
    /// made (abstract, or a Transform).
    static Platform::Component* CopyComponent(Platform::GameObject& object,
                                              const Platform::Component& component);
    template <class T> static T* CopyComponent(Platform::GameObject& object, const T& component) {
        return static_cast<T*>(CopyComponent(object, static_cast<const Platform::Component&>(component)));
    }
    /// Among the active components of type T in the loaded scenes, the one whose object is
    /// nearest to `center` (the first found on ties); null when there is none.
    template <class T> static T* FindClosestObjectsOfType(const Platform::Vec3& center) {
        std::vector<T*> all;
        Platform::FindObjectsOfType<T>(all);
        T* closest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (T* c : all) {
            const Platform::Vec3 d = c->GetTransform().Position() - center;
            const float sqr = glm::dot(d, d);
            if (sqr < best) {
                best = sqr;
                closest = c;
            }
        }
        return closest;
    }
};

/// Children helpers of the tool kit.
class TransformX {
public:
    /// The direct children, in order (not their descendants).
    static std::vector<Platform::Transform*> GetOnlyChildren(const Platform::Transform& transform);
    /// Of the direct children, the first component of type T of each that has one, in order.
    template <class T> static std::vector<T*> GetOnlyChildrenOfType(const Platform::Transform& transform) {
        std::vector<T*> out;
        for (Platform::Transform* child : transform.Children())
            if (T* c = child->GetGameObject().GetComponent<T>()) out.push_back(c);
        return out;
    }
    /// Destroys (at the end of the frame) the objects of the direct children.
    static void SafeDestroyChildren(const Platform::Transform& transform);
    /// Destroys the objects of the direct children that have a component of type T.
    template <class T> static void SafeDestroyChildrenOfType(const Platform::Transform& transform) {
        for (T* c : GetOnlyChildrenOfType<T>(transform)) Platform::Destroy(c->GetGameObject());
    }
};

class ObjectX {
public:
    /// Destroys `object` (now with `forceImmediate`, else at the end of the frame) and returns an
    /// empty reference to store over the old one. Nothing happens for an empty reference.
    template <class T> static Platform::Ref<T> SafeDestroy(T* object, bool forceImmediate = false) {
        if (object) {
            if (forceImmediate)
                Platform::DestroyImmediate(object);
            else
                Platform::Destroy(object);
        }
        return {};
    }
    template <class T>
    static Platform::Ref<T> SafeDestroy(const Platform::Ref<T>& object, bool forceImmediate = false) {
        return SafeDestroy(object.Get(), forceImmediate);
    }
};

/// One contact of a collision: where and along which normal.
struct ContactPoint {
    Platform::Vec3 point{0};
    Platform::Vec3 normal{0};
};

/// The contacts of one collision.
struct Collision {
    std::vector<ContactPoint> contacts;
};

class CollisionX {
public:
    /// The mean of the contact normals, normalised; the zero vector without contacts (or when
    /// they cancel out).
    static Platform::Vec3 GetAverageNormal(const Collision& collision);
    /// The mean of the contact points; the zero vector without contacts.
    static Platform::Vec3 GetAverageCenter(const Collision& collision);
};

/// Edge offsets of an interface rectangle, each set on its own: left and bottom from the lower-left
/// anchor corner, right and top inwards from the upper-right one (a positive value moves the edge
/// inside). The other edges stay where they are.
class RectTransformX {
public:
    static void SetLeft(Platform::RectTransform& rect, float left);
    static void SetRight(Platform::RectTransform& rect, float right);
    static void SetTop(Platform::RectTransform& rect, float top);
    static void SetBottom(Platform::RectTransform& rect, float bottom);
};

} // namespace BrelkTools::Core::Extensions
