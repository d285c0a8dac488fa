/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters store local
 * values and call Invalidate, which marks the subtree dirty and tells watchers; the matrix,
 * position and rotation getters go through UpdateWorld, which rebuilds the matrix from the parent
 * chain and leaves the inverse and rotation to be refreshed when asked for. World setters convert
 * through the parent into local values. A transform is listed either among its parent's children
 * or, as a root, in its scene's roots, and SetParent moves it between those lists.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Transform)

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent) {
        auto& c = parent->children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    if (Scene* s = GetGameObject().GetScene()) {
        auto& r = s->roots;
        return static_cast<int>(std::find(r.begin(), r.end(), &GetGameObject()) - r.begin());
    }
    // With neither a parent nor a scene there is no list to search.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so the upper bound counts only the other entries: with three
        // siblings, 1 << 30 becomes 2, the last place.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent)
        move(parent->children, this);
    else if (Scene* s = GetGameObject().GetScene())
        move(s->roots, &GetGameObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

// Walks one path segment per pass: "a/b" finds child "a", then "b" below it. The first child with
// a matching name wins and there is no backtracking, so a second "a" is not tried when the first
// has no "b". An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

// Leaves the transform in no list, so a caller has to attach it or add it to a scene's roots
// afterwards.
void Transform::Detach() {
    if (parent) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        parent = nullptr;
    } else if (Scene* s = GetGameObject().scene) {
        s->RemoveRoot(&GetGameObject());
        GetGameObject().scene = nullptr;
    }
}

// Does not remove the transform from its old list, so Detach must run first. A negative or too
// large index appends; null only clears the parent.
void Transform::AttachTo(Transform* newParent, int index) {
    parent = newParent;
    if (newParent) {
        auto& c = newParent->children;
        if (index < 0 || index > static_cast<int>(c.size()))
            c.push_back(this);
        else
            c.insert(c.begin() + index, this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: '{}' cannot become a child of its own "
                   "descendant '{}'",
                   GetGameObject().Name(), newParent->GetGameObject().Name());
        return;
    }
    // The world pose and scene are read before Detach, which clears the parent and a root's scene,
    // the values they depend on.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    GameObject& go = GetGameObject();
    Scene* oldScene = go.GetScene();
    Detach();
    AttachTo(newParent, -1);
    if (!newParent) {
        // A new root stays in the scene it was in.
        Scene* target = oldScene ? oldScene : &Engine::Current().Scenes().ActiveScene();
        go.scene = target;
        target->roots.push_back(&go);
    }
    if (worldPositionStays) {
        if (newParent) {
            localPosition = newParent->InverseTransformPoint(worldPos);
            // World rotation is parent * local, so the inverse of the parent's rotation on the
            // left gives the local part.
            localRotation = Math::SafeNormalize(glm::inverse(newParent->Rotation()) * worldRot);
            Vec3 ps = newParent->LossyScale();
            // Undoes the product in LossyScale per axis: world scale 1 under parent scale 2 gives
            // 0.5. A zero parent axis gives 0 instead of a division by zero.
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = worldScale;
        }
    }
    // Needed even when the local pose is kept, because the same local values give another world
    // pose under a new parent.
    Invalidate();
    go.RefreshActive(newParent ? newParent->GetGameObject().ActiveInHierarchy() : true);
}

Vec3 Transform::LocalEulerAngles() const {
    return Math::ToEuler(localRotation);
}

void Transform::SetLocalPosition(const Vec3& value) {
    localPosition = value;
    Invalidate();
}
void Transform::SetLocalRotation(const Quat& value) {
    localRotation = Math::SafeNormalize(value);
    Invalidate();
}
void Transform::SetLocalScale(const Vec3& value) {
    localScale = value;
    Invalidate();
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(Math::Euler(degrees));
}
// Invalidates once for both values, so watchers get one call rather than two.
void Transform::SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation) {
    localPosition = position;
    localRotation = Math::SafeNormalize(rotation);
    Invalidate();
}

// Cleans ancestors first through the parent's LocalToWorld, so a clean transform has clean
// ancestors; Invalidate relies on this. The inverse and rotation are only flagged here, which
// spares their cost when nobody reads them.
void Transform::UpdateWorld() const {
    if (!dirty) return;
    Mat4 local = Math::TRS(localPosition, localRotation, localScale);
    world = parent ? parent->LocalToWorld() * local : local;
    dirty = false;
    inverseDirty = true;
    rotationDirty = true;
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return world;
}
Mat4 Transform::WorldToLocal() const {
    // Must come before the flag test, since a rebuild is what sets inverseDirty.
    UpdateWorld();
    if (inverseDirty) {
        worldInverse = glm::inverse(world);
        inverseDirty = false;
    }
    return worldInverse;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}
Quat Transform::Rotation() const {
    UpdateWorld();
    if (rotationDirty) {
        // A parent that changed since would have made this transform dirty again, so the parent's
        // rotation read now is the one the matrix was made with.
        worldRotation = parent ? Math::SafeNormalize(parent->Rotation() * localRotation) : localRotation;
        rotationDirty = false;
    }
    return worldRotation;
}
Vec3 Transform::EulerAngles() const {
    return Math::ToEuler(Rotation());
}
// Multiplies scales axis by axis up to the root and ignores rotation, so under rotated, unevenly
// scaled parents it only approximates the scale in the world matrix.
Vec3 Transform::LossyScale() const {
    if (!parent) return localScale;
    return parent->LossyScale() * localScale;
}

void Transform::SetPosition(const Vec3& value) {
    localPosition = parent ? parent->InverseTransformPoint(value) : value;
    Invalidate();
}
void Transform::SetRotation(const Quat& value) {
    Quat q = Math::SafeNormalize(value);
    // If the parent is turned 90 degrees about an axis and the same world rotation is asked for,
    // the local rotation becomes identity.
    localRotation = parent ? Math::SafeNormalize(glm::inverse(parent->Rotation()) * q) : q;
    Invalidate();
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(Math::Euler(degrees));
}
void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    Quat q = Math::SafeNormalize(rotation);
    localRotation = parent ? Math::SafeNormalize(glm::inverse(parent->Rotation()) * q) : q;
    Invalidate();
}

Vec3 Transform::Forward() const {
    return Rotation() * Axis::forward;
}
Vec3 Transform::Right() const {
    return Rotation() * Axis::right;
}
Vec3 Transform::Up() const {
    return Rotation() * Axis::up;
}
void Transform::SetForward(const Vec3& forward) {
    // The squared length is compared, so directions shorter than about 1e-6 leave the rotation
    // unchanged; they are too short to aim by.
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(Math::LookRotation(forward, Axis::up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}
// Applies rotation only, so length is kept whatever the scale, unlike TransformVector.
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    // A w of 0 drops the translation but keeps rotation and scale.
    return Vec3(LocalToWorld() * Vec4(v, 0));
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(WorldToLocal() * Vec4(v, 0));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled: moving by 1 along an own axis covers 1 world unit
    // even at scale 2.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

// Multiplying on the left turns about the world axes, on the right about the transform's own axes.
void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat r = Math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation * r);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 d = worldTarget - Position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(Math::LookRotation(d, worldUp));
}

// A watcher is listed once, so adding it twice still gives one call per change. The pointer is not
// owned and has to be removed before the watcher is destroyed.
void Transform::AddWatcher(TransformWatcher* watcher) {
    if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end()) watchers.push_back(watcher);
}
void Transform::RemoveWatcher(TransformWatcher* watcher) {
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

void Transform::TellLayerChanged() {
    for (TransformWatcher* w : watchers) w->OnLayerChanged(*this);
}

void Transform::Invalidate() {
    ++version;
    // Set before the watchers run, so one that reads the pose in its callback gets the new one.
    // Children are marked only after these calls.
    dirty = true;
    for (TransformWatcher* w : watchers) w->OnTransformChanged(*this);
    // A dirty child has had its whole subtree marked and its watchers told since
    // it was last read (reading a pose cleans every ancestor on the way), so it
    // can be skipped.
    for (Transform* c : children)
        if (!c->dirty) c->Invalidate();
}

} // namespace Platform
