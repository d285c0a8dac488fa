#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rig/Camera.h"

namespace NimbKit {

/// Layer culling of a camera, by layer number or name (the tool kit's CameraX does the same).
class CameraExtensions {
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

/// Scene-object helpers of the framework.
class GameObjectExtensions {
public:
    /// The object's layer, and its descendants' when `recursively`; a layer outside 0..31 is
    /// refused with one error.
    static void SetLayer(Platform::GameObject& object, int layer, bool recursively = false);
    template <class T> static T* GetOrAddComponent(Platform::GameObject& object) {
        return object.GetOrAddComponent<T>();
    }
};

class TypeExtensions {
public:
    /// The type's full name, ", ", and the short name of the code module that holds it (the
    /// program: every type is linked into it); empty for no type.
    static std::string GetClassRef(const Platform::TypeInfo* type);
    /// The short name of the running program's file, without folder or extension.
    static const std::string& ModuleName();
};

class PhysicsExtensions {
public:
    /// Line casts along an arc: p0 = `center` + normalised `startDirection` × `radius`; p_i = p0
    /// turned about `axis` through `center` by `angle` × i / `rayNumber` degrees, i = 1 …
    /// `rayNumber`; casts p_{i−1} → p_i in order in the current collision world. True with the
    /// first hit; false with an empty hit when none hits or `rayNumber` is below 1.
    static bool CircularCast(const Platform::Vec3& center, const Platform::Vec3& axis, float radius,
                             const Platform::Vec3& startDirection, float angle, int rayNumber,
                             Platform::RaycastHit& hit,
                             Platform::LayerMask layerMask = Platform::LayerMask::Everything(),
                             Platform::TriggerPolicy triggers = Platform::TriggerPolicy::UseGlobal);
};

/// Outline work for polygon colliders, on closed outlines of 2D points (the last point joins the
/// first; either winding).
class PolygonExtensions {
public:
    /// The outline moved outward by `offset` (inward when negative): each corner goes along the
    /// bisector of its two edges' normals so both edges end `offset` away; a corner sharper than
    /// about 29 degrees is moved at most 4 × `offset`. Fewer than three points, or an outline with
    /// no area, come back unchanged.
    static std::vector<Platform::Vec2> OffsetOutline(const std::vector<Platform::Vec2>& points, float offset);
    /// The outline with the points dropped that lie within `tolerance` of the line through their
    /// kept neighbours (Douglas-Peucker on the closed outline); at least three points are kept. A
    /// tolerance of 0 or less, or fewer than four points, returns the outline unchanged.
    static std::vector<Platform::Vec2> SimplifyOutline(const std::vector<Platform::Vec2>& points,
                                                       float tolerance);
    /// Twice the signed area: positive for counter-clockwise outlines.
    static float SignedArea2(const std::vector<Platform::Vec2>& points);
};

} // namespace NimbKit
