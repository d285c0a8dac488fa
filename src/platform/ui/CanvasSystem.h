#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"

namespace Platform {

class Canvas;
class CanvasSettings;
class Font;
class Graphic;
class RectTransform;

enum class CanvasDrawKind { Image, Text, Shape };

/// One graphic to draw, with everything the renderer needs. Draw items come bottom first: canvases
/// in ascending sorting order (ties: hierarchy order), each canvas in hierarchy order (a parent
/// before its children). Views and pointers are valid until the hierarchy next changes.
struct CanvasDrawItem {
    CanvasDrawKind kind = CanvasDrawKind::Image;
    const Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int canvasIndex = 0;   ///< position of its root canvas in drawing order
    Vec3 corners[4];       ///< screen pixels: bottom-left, top-left, top-right, bottom-right
    Rect rect;             ///< in the element's own space (pivot origin)
    Mat4 localToScreen{1}; ///< the element's own space to screen pixels
    Color color;           ///< colour × button tint × alpha of the groups above
    float alpha = 1;       ///< alpha of the groups above alone
    // Images
    std::string_view sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vec4 border{0};          ///< sliced images: left, bottom, right, top in sprite pixels
    float pixelsPerUnit = 1; ///< sliced and tiled images: sprite pixels per canvas unit
    bool fillCenter = true;
    const RenderTexture* texture = nullptr; ///< raw images: what they show (null: plain colour)
    // Texts
    std::string_view text;
    const Font* font = nullptr;
    float fontSize = 0;   ///< canvas units; multiply by `pixelScale` for pixels
    float pixelScale = 1; ///< the canvas scale factor (times the element's own scale)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    // Shapes (colours already multiplied by tint and alpha)
    ShapeKind shape = ShapeKind::Rectangle;
    bool fill = true;
    bool outline = false;
    Color fillColor;
    Color outlineColor;
    float outlineWidth = 0;
    const std::vector<Vec2>* points = nullptr;
};

/// The draw items of one world-space canvas inside a world draw list.
struct WorldCanvasSpan {
    Canvas* canvas = nullptr;
    int first = 0; ///< first item in the list
    int count = 0;
};

/// What a pointer hit: the topmost raycast-target graphic under it.
struct CanvasHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    GameObject* Object() const;
    explicit operator bool() const { return graphic != nullptr; }
};

/// The interface's per-engine service: keeps the root canvases, lays them out, raycasts the
/// frame's touches (and the hovering mouse) through them and sends pointer events, answers "is
/// this pointer over the interface", and builds the draw list.
///
/// Each frame, at the Input stage right after the InputSystem, before any Update: a changed
/// layout is laid out again (firing RectTransform::dimensionsChanged where sizes changed), then
/// every touch is raycast and its events sent: Began → enter, down; Moved / Stationary → enter
/// and exit as it slides, begin drag past the drag threshold, drag; Ended → up, click (when it
/// ends over the object that took the press and no drag began), end drag, exit; Canceled → the
/// same without the click. The mouse, when present, hovers as pointer -1 (enter and exit), and
/// its left button is finger 0.
///
/// Raycasts visit root canvases from the top (highest sorting order; ties: later in hierarchy
/// order), and in each the graphics from the last drawn back to the first; they skip inactive
/// objects, disabled graphics, graphics that are no raycast targets, subtrees of groups that do
/// not block raycasts, and canvases without an enabled GraphicRaycaster.
class CanvasSystem final : public EngineSubsystem {
public:
    static constexpr int maxPointers = InputSystem::maxFingers + 1;

    explicit CanvasSystem(Engine& engine);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    /// The topmost graphic under a screen point (pixels, bottom-left origin), or an empty hit.
    CanvasHit Raycast(Vec2 screenPoint);
    /// Whether pointer `pointerId` (a finger id, or -1 for the mouse) was over a raycast target
    /// at this frame's Input stage. False for unknown ids.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::mousePointerId) const;
    /// The pointer's state as last updated, or null for unknown ids.
    const PointerEventData* Pointer(int pointerId) const;

    /// Pixels a pressed pointer moves before a drag begins (default: a twentieth of an inch).
    float DragThreshold() const;
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    /// Uses the settings' safe-area insets while the backend reports no safe area (read from the
    /// resource "CanvasSettings" at construction when it exists).
    void ApplySettings(const CanvasSettings& settings);

    /// Lays out every root canvas now, including inactive elements.
    void LayoutAll();
    /// The frame's work (the engine runs it at the Input stage).
    void Update();
    /// Fills `out` (cleared first) with what to draw this frame over the screen: the screen-space
    /// canvases only.
    void BuildDrawList(std::vector<CanvasDrawItem>& out);
    /// Fills `items` and `spans` (both cleared first) with the world-space canvases' graphics, one
    /// span per active canvas that has something to draw, in registration order; each item's
    /// `localToScreen` is its element's local-to-world matrix. The renderer sorts them by depth.
    void BuildWorldDrawList(std::vector<CanvasDrawItem>& items, std::vector<WorldCanvasSpan>& spans);
    /// Screen-space root canvases in drawing order (bottom first).
    const std::vector<Canvas*>& RootCanvases();
    /// World-space root canvases, in registration order.
    const std::vector<Canvas*>& WorldCanvases();

    /// Called by canvases when enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Something changed the layout: the next frame lays out every canvas again.
    static void MarkLayoutDirty();
    /// `rect`'s own layout changed (its anchors, size, pivot, position or parent): the next
    /// frame lays out again the parts of the trees where an element changed, not every element.
    static void NoteRectChanged(RectTransform& rect);
    /// Whether the frame's layout pass is laying out `rect` itself right now.
    static bool Walking(const RectTransform& rect);
    /// An interface component was added or removed.
    static void NoteStructureChanged();
    static std::uint32_t StructureEpoch();
    /// Increases whenever anything that layout depends on may have changed.
    static std::uint64_t LayoutGeneration();

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> hovered, pressed, click, drag;
        bool active = false;
        bool over = false;
        bool eligibleForClick = false;
    };
    void SortCanvases();
    /// Lays out `rt`, then its children if `everything`, or if `rt` or one below it changed
    /// since the last pass or its rectangle moved now.
    void LayoutTree(RectTransform& rt, bool everything);
    void LayoutChanged();
    Graphic* HitTree(RectTransform& rt, Vec2 p, bool blocks, bool isRoot);
    void DrawTree(RectTransform& rt, float alpha, bool isRoot, int sortingOrder, int canvasIndex,
                  std::vector<CanvasDrawItem>& out);
    void ProcessTouch(const Touch& touch, PointerState& s, bool hover);
    void ProcessMouseHover();
    void SetHovered(PointerState& s, GameObject* next);
    void Release(PointerState& s, bool click, GameObject* over);

    Engine& engine;
    HookHandle hook;
    Event<>::Token screenToken = 0;
    std::vector<Canvas*> canvases;   ///< registered (enabled) canvases
    std::vector<Canvas*> roots;      ///< screen-space root canvases, bottom first
    std::vector<Canvas*> worldRoots; ///< world-space root canvases
    std::array<PointerState, maxPointers> pointers{};
    void ApplyInsets();

    float dragThreshold = -1;
    Vec4 safeAreaInsets{0};
    bool ownsSafeArea = false; ///< the safe area comes from the insets, not from the backend
    bool layoutDirty = true;
    bool fullLayout = true; ///< the next layout pass goes through every element
};

} // namespace Platform
