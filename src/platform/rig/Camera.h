#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

/// The real camera: where the world is drawn from. Its pose is its object's transform (the rig's
/// brain sets it every late frame); it looks along its object's +Z. The view matrix (world to
/// camera, camera looking down -Z) is mirror-z × world-to-local, unless an override is set (the
/// camera shakes compose theirs on top of the rig's pose this way).
class Camera final : public Behaviour {
    GRAVIK_OBJECT(Camera, Behaviour)

public:
    float fieldOfView = 60;     ///< vertical, degrees
    float nearClipPlane = 0.3f; ///< world units
    float farClipPlane = 1000;

    float FieldOfView() const { return fieldOfView; }
    /// Clamped to 1..179 degrees.
    void SetFieldOfView(float degrees);

    /// World-to-camera matrix: the override when set, else computed from the transform.
    Mat4 ViewMatrix() const;
    /// The view from the transform alone, ignoring any override.
    Mat4 DefaultViewMatrix() const;
    void SetViewMatrixOverride(const Mat4& view) { viewOverride = view; }
    /// Back to the view from the transform.
    void ResetViewMatrix() { viewOverride.reset(); }
    bool HasViewMatrixOverride() const { return viewOverride.has_value(); }
    /// Perspective projection for `aspect` (width / height); right-handed clip space.
    Mat4 ProjectionMatrix(float aspect) const;

    /// The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
    /// when there is none.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
    }

private:
    std::optional<Mat4> viewOverride;
};

} // namespace Platform
