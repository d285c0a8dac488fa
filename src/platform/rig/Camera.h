#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderTexture.h"

namespace Platform {

/// The real camera: where the world is drawn from. Its pose is its object's transform (the rig's
/// brain sets it every late frame); it looks along its object's +Z. The view matrix (world to
/// camera, camera looking down -Z) is mirror-z × world-to-local, unless an override is set (the
/// camera shakes compose theirs on top of the rig's pose this way).
///
/// A camera with a `targetTexture` draws into that texture instead of the screen (before the
/// screen is drawn) and is never the main camera. Every camera draws only the renderers whose
/// object's layer is in its `cullingMask`, and clears to the sky or, with `SolidColor`, to its
/// `backgroundColor`.
class Camera final : public Behaviour {
    GRAVIK_OBJECT(Camera, Behaviour)

public:
    enum class ClearFlags { Skybox, SolidColor };

    float fieldOfView = 60;     ///< vertical, degrees
    float nearClipPlane = 0.3f; ///< world units
    float farClipPlane = 1000;
    LayerMask cullingMask = LayerMask::Everything();
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Where it draws; empty: the screen.
    Ref<RenderTexture> targetTexture;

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
    /// Perspective projection for `aspect` (width / height of the whole screen); right-handed
    /// clip space. With screen insets the picture is framed in the band between them, as a
    /// viewport there would frame it (same field of view over the band's height), and the world
    /// simply goes on into the insets.
    Mat4 ProjectionMatrix(float aspect) const;

    /// The projection without the screen insets: the lens the game's visibility follows.
    Mat4 SightProjectionMatrix(float aspect) const;

    /// Shares of the screen's height kept clear of the picture's framing at the bottom and the
    /// top (a banner, a cut-out): each clamped to 0..0.45, a non-finite share taken as 0.
    void SetScreenInsets(float bottom, float top);
    float ScreenInsetBottom() const { return insetBottom; }
    float ScreenInsetTop() const { return insetTop; }

    /// The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
    /// when there is none.
    static Camera* Main();
    /// Fills `out` (cleared first) with the enabled cameras that draw into a texture, in the order
    /// they were enabled.
    static void TextureCameras(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("cullingMask", cullingMask);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
    }

private:
    std::optional<Mat4> viewOverride;
    float insetBottom = 0, insetTop = 0;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::Camera::ClearFlags, {Platform::Camera::ClearFlags::Skybox, "Skybox"},
                  {Platform::Camera::ClearFlags::SolidColor, "SolidColor"});
