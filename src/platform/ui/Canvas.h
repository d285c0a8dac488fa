#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

class CanvasScaler;
class RectTransform;

/// `ScreenSpaceOverlay`: drawn over the 3D view, covering the screen. `WorldSpace`: a flat panel
/// placed in the world by its own Transform, drawn with the scene (see Canvas).
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

/// A screen-space overlay: the root of an interface tree, drawn over the 3D view. Canvases draw
/// in ascending `sortingOrder` (ties: hierarchy order), each in hierarchy order, and pointers hit
/// them the other way round. A canvas inside another one is part of that one unless it sets
/// `overrideSorting`: then it is a root of its own, covering the screen, with its own order.
///
/// A root canvas's rectangle is the screen in canvas units (pixels divided by the scale factor of
/// its CanvasScaler, 1 without one); it follows screen changes. Pointers only hit canvases with
/// an enabled GraphicRaycaster.
class Canvas final : public Behaviour {
    GRAVIK_OBJECT(Canvas, Behaviour)

public:
    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode value);
    bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    bool FaceCamera() const { return faceCamera; }
    void SetFaceCamera(bool value) { faceCamera = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);

    /// Enabled and either at the top of its tree or with `overrideSorting`.
    bool IsRootCanvas() const;
    /// Pixels per canvas unit.
    float ScaleFactor();
    /// The root rectangle's size in canvas units.
    Vec2 CanvasSize();
    RectTransform& GetRectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("faceCamera", faceCamera);
    }

private:
    friend class RectTransform;
    friend class CanvasScaler;
    /// Recomputes the scale and size from the screen and the scaler; returns a stamp that changes
    /// whenever they change.
    std::uint32_t RefreshRoot();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool faceCamera = false;

    CanvasScaler* scaler = nullptr;
    RectTransform* rectTransform = nullptr;
    std::uint32_t rootStamp = 1;
    int seenWidth = -1, seenHeight = -1;
    float scale = 1;
    Vec2 size{0};
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::RenderMode, {Platform::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {Platform::RenderMode::WorldSpace, "WorldSpace"});
