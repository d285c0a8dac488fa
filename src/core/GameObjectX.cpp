/*
 * Edits engine objects in place: camera culling masks, component fields, object layers, child
 * objects and rectangle offsets, and averages collision contacts. The name-based culling overloads
 * resolve a layer name to an index and forward to the index-based ones, which check the range
 * before touching the mask. Copying a component adds a fresh one of the same type, then hands both
 * to the reflected field copy. Nothing is kept here between calls; results live in the objects
 * passed in.
 */
#include "core/GameObjectX.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::Extensions {

using namespace Platform;

namespace {

// Gives a negative index for an unknown name. Callers stop on it, so a bad name logs once here and
// not again in the range check.
int LayerByName(std::string_view name) {
    const int layer = LayerNames::Layer(name);
    if (layer < 0) Log::Error("Camera layer culling: no layer named '{}'", name);
    return layer;
}

// Must pass before any shift by `layer`: shifting a 32-bit value by a negative count or by 32 or
// more is undefined.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("Camera layer culling: layer {} is outside 0..31", layer);
    return false;
}

} // namespace

void CameraX::LayerCullingShow(Camera& camera, int layer) {
    if (ValidLayer(layer)) camera.cullingMask.value |= 1u << layer;
}
void CameraX::LayerCullingShow(Camera& camera, std::string_view layerName) {
    if (int layer = LayerByName(layerName); layer >= 0) LayerCullingShow(camera, layer);
}
void CameraX::LayerCullingHide(Camera& camera, int layer) {
    // Layer 3 gives the mask 0xFFFFFFF7, which clears bit 3 and keeps the other 31.
    if (ValidLayer(layer)) camera.cullingMask.value &= ~(1u << layer);
}
void CameraX::LayerCullingHide(Camera& camera, std::string_view layerName) {
    if (int layer = LayerByName(layerName); layer >= 0) LayerCullingHide(camera, layer);
}
void CameraX::LayerCullingToggle(Camera& camera, int layer) {
    if (ValidLayer(layer)) camera.cullingMask.value ^= 1u << layer;
}
void CameraX::LayerCullingToggle(Camera& camera, std::string_view layerName) {
    if (int layer = LayerByName(layerName); layer >= 0) LayerCullingToggle(camera, layer);
}
bool CameraX::LayerCullingIncludes(const Camera& camera, int layer) {
    return ValidLayer(layer) && camera.cullingMask.Contains(layer);
}
bool CameraX::LayerCullingIncludes(const Camera& camera, std::string_view layerName) {
    const int layer = LayerByName(layerName);
    return layer >= 0 && LayerCullingIncludes(camera, layer);
}

Component* ComponentX::CopyFieldsOf(Component& target, const Component& source) {
    // Compares descriptor addresses, so a base and a derived type count as different.
    if (&target.GetType() != &source.GetType()) return nullptr;
    if (&target == &source) return &target;
    // In each collector, `details[i]` describes the field whose address is `fields[i]`; the loops
    // below rely on that pairing.
    FieldCollector from(true), to(true);
    source.Accept(from);
    target.Accept(to);
    for (std::size_t i = 0; i < to.details.size(); ++i) {
        const FieldCollector::Named& field = to.details[i];
        for (std::size_t j = 0; j < from.details.size(); ++j) {
            if (std::string_view(from.details[j].name) != field.name) continue;
            // `assign` works through untyped pointers, so the types must match first. The cast
            // only drops const from an address inside `target`, which is itself mutable.
            if (*from.details[j].type != *field.type)
                Log::Error("GetCopyOf error: field '{}' of {} cannot be copied", field.name,
                           target.GetType().fullName);
            else
                field.assign(const_cast<void*>(to.fields[i]), from.fields[j]);
            // The first field with the name settles it, even after a type mismatch.
            break;
        }
    }
    return &target;
}

void GameObjectX::SetLayer(GameObject& object, int layer, bool recursively) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer {} is outside 0..31", layer);
        return;
    }
    object.SetLayer(layer);
    if (!recursively) return;
    // The range test runs again for each child but cannot fail there, so a bad layer logs only
    // once.
    for (Transform* child : object.GetTransform().Children()) SetLayer(child->GetGameObject(), layer, true);
}

Component* GameObjectX::CopyComponent(GameObject& object, const Component& component) {
    const TypeInfo& type = component.GetType();
    if (!type.factory || &type == &Transform::StaticType()) {
        Log::Error("CopyComponent: a {} cannot be added to '{}'", type.fullName, object.Name());
        return nullptr;
    }
    // Whatever the component does while being added runs before the source's values arrive.
    Component* copy = object.AddComponent(type);
    if (!copy) {
        Log::Error("CopyComponent: a {} cannot be added to '{}'", type.fullName, object.Name());
        return nullptr;
    }
    return ComponentX::CopyFieldsOf(*copy, component);
}

std::vector<Transform*> TransformX::GetOnlyChildren(const Transform& transform) {
    return transform.Children();
}

void TransformX::SafeDestroyChildren(const Transform& transform) {
    // Copied first: the list may change while the objects go.
    const std::vector<Transform*> children = transform.Children();
    for (Transform* child : children) Destroy(child->GetGameObject());
}

// The sum needs no division by the count, as normalising discards length: (1,0,0) and (0,1,0) give
// about (0.71, 0.71, 0).
Vec3 CollisionX::GetAverageNormal(const Collision& collision) {
    Vec3 sum(0);
    for (const ContactPoint& c : collision.contacts) sum += c.normal;
    return Math::SafeNormalize(sum);
}

Vec3 CollisionX::GetAverageCenter(const Collision& collision) {
    // Avoids dividing by a count of zero.
    if (collision.contacts.empty()) return Vec3(0);
    Vec3 sum(0);
    for (const ContactPoint& c : collision.contacts) sum += c.point;
    return sum / static_cast<float>(collision.contacts.size());
}

void RectTransformX::SetLeft(RectTransform& rect, float left) {
    rect.SetOffsetMin(Vec2(left, rect.OffsetMin().y));
}
// The sign flips because the upper-right offset grows outwards: `right` = 10 stores x = -10, and y
// is written back unchanged.
void RectTransformX::SetRight(RectTransform& rect, float right) {
    rect.SetOffsetMax(Vec2(-right, rect.OffsetMax().y));
}
void RectTransformX::SetTop(RectTransform& rect, float top) {
    rect.SetOffsetMax(Vec2(rect.OffsetMax().x, -top));
}
void RectTransformX::SetBottom(RectTransform& rect, float bottom) {
    rect.SetOffsetMin(Vec2(rect.OffsetMin().x, bottom));
}

} // namespace BrelkTools::Core::Extensions
