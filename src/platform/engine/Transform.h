#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

/// Told when a transform's world pose may have changed (its own, a parent's, or
/// activation). Used by systems that mirror poses (collision world, renderer)
/// to update lazily.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;
    /// The transform's object moved to another layer (those that file objects by layer care).
    virtual void OnLayerChanged(Transform&) {}

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale of a GameObject, relative to its parent. Every
/// object has exactly one, created with it. World values are computed lazily
/// and cached.
class Transform final : public Component {
    GRAVIK_OBJECT(Transform, Component)

public:
    Transform() = default;
    ~Transform() override;

    Transform* Parent() const { return parent; }
    /// Reparents; with `worldPositionStays` the world pose is kept. A parent
    /// inside this subtree, or in another scene's prefab storage, is refused with
    /// an error. Null makes it a root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& Root();
    /// Direct child by name, or a path "a/b/c"; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    const Vec3& LocalPosition() const { return localPosition; }
    const Quat& LocalRotation() const { return localRotation; }
    const Vec3& LocalScale() const { return localScale; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(const Vec3& value);
    void SetLocalRotation(const Quat& value);
    void SetLocalScale(const Vec3& value);
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    /// World scale ignoring skew.
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& value);
    void SetRotation(const Quat& value);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    /// Turns so that +Z points along `forward` (ignored when zero).
    void SetForward(const Vec3& forward);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// Rotation only.
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    /// Rotation and scale.
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Axis::up);

    /// Increases on every change of this transform's world pose (including a
    /// parent's change).
    std::uint32_t Version() const { return version; }

    /// Makes room for `count` children, so that adding up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { children.reserve(count); }

    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);

    template <class V> void Reflect(V& v) { Component::Reflect(v); }

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectBuilder;
    void Invalidate();
    void TellLayerChanged();
    void UpdateWorld() const;
    void Detach();
    void AttachTo(Transform* newParent, int index);

    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    std::vector<TransformWatcher*> watchers;
    mutable Mat4 world{1};
    mutable bool dirty = true;
    // The world rotation, worked out when first read after the world pose changed: culling and
    // drawing read only the matrix of most transforms.
    mutable Quat worldRotation{1, 0, 0, 0};
    mutable bool rotationDirty = true;
    // World to local, worked out again only when read after the world pose changed: points are
    // brought into a transform's frame many times a step.
    mutable Mat4 worldInverse{1};
    mutable bool inverseDirty = true;
    std::uint32_t version = 0;
};

} // namespace Platform
