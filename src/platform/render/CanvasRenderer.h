#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GlesEffects.h"
#include "platform/render/GlesRenderer.h"
#include "platform/ui/CanvasSystem.h"

namespace Platform {

class Engine;
class Font;
struct RenderStats;
struct ViewSetup;

/// Draws the canvas layer over the world: images (plain colour or a sprite from content, simple
/// or filled), texts rasterised from their TrueType font into a glyph atlas, and vector shapes,
/// in the canvas system's drawing order. Consecutive items with the same texture share one call.
class CanvasRenderer {
public:
    /// `effects` draws the world-space canvases; without it they are not drawn.
    explicit CanvasRenderer(GlesRenderer& gpu, GlesEffects* effects = nullptr);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws every screen-space canvas of `engine` over a `width` x `height` framebuffer.
    void Draw(Engine& engine, int width, int height, RenderStats& stats);
    /// Draws the world-space canvases of `engine` as seen from `view`, after the opaque world and
    /// against its depth: far canvases first, those outside the view left out. Plain and text
    /// graphics of every canvas share one call; an image with a sprite of its own starts another.
    /// Texts are rasterised at about their size on screen.
    void DrawWorld(Engine& engine, const ViewSetup& view, int width, int height, RenderStats& stats);
    /// How raw images find the GL texture of their render texture (0: none yet).
    void SetTextureLookup(std::function<unsigned(const RenderTexture*)> lookup) {
        textureOf = std::move(lookup);
    }
    /// World-space canvases drawn by the last DrawWorld.
    int WorldCanvasesDrawn() const { return worldDrawn; }

    /// Sprite names are content-relative image paths ("sprites/Button.png"); a name without an
    /// extension means "sprites/<name>.png". An unreadable sprite logs one error line and draws
    /// as a plain rectangle.
    static std::string SpritePath(std::string_view name);

private:
    struct Sprite {
        unsigned texture = 0;
        int width = 0, height = 0;
    };
    struct Glyph {
        float u0, v0, u1, v1;
        float x0, y0, x1, y1; ///< pixels from the pen on the baseline, y up
        bool empty;
    };
    struct FontFace;

    const Sprite* SpriteFor(Engine& engine, std::string_view name);
    FontFace* FaceFor(const Font& font);
    const Glyph* GlyphFor(FontFace& face, int glyph, int pixelSize);

    void Use(unsigned texture, bool alpha, RenderStats& stats);
    void Flush(RenderStats& stats);
    void Tri(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& ua, const Vec2& ub, const Vec2& uc,
             const Vec4& color);
    void DrawImage(Engine& engine, const CanvasDrawItem& item, RenderStats& stats);
    /// Two triangles over `q` (element space) showing the sprite between `uvMin` and `uvMax`
    /// (fractions of the sprite from its bottom-left).
    void QuadUv(const Mat4& m, const Rect& q, Vec2 uvMin, Vec2 uvMax, const Vec4& color);
    void DrawSliced(const CanvasDrawItem& item, const Sprite& sprite, const Rect& r, const Vec4& color);
    void DrawTiled(const CanvasDrawItem& item, const Sprite& sprite, const Rect& r, const Vec4& color);
    void DrawText(const CanvasDrawItem& item, RenderStats& stats);
    /// One pass over the text's glyphs, moved by `offset` and drawn in `color` (its shadow, then
    /// the letters).
    void DrawTextPass(const CanvasDrawItem& item, FontFace& face, Vec2 offset, const Vec4& color, float top,
                      int column, RenderStats& stats);
    void DrawShape(const CanvasDrawItem& item, RenderStats& stats);

    struct WorldOrder {
        float depth;
        int span;
        Mat4 model;   ///< canvas plane to world, as drawn (turned to the camera when it faces it)
        Mat4 toPlane; ///< world to the canvas's own plane
    };

    GlesRenderer& gpu;
    GlesEffects* effects = nullptr;
    std::function<unsigned(const RenderTexture*)> textureOf;
    std::vector<CanvasDrawItem> items;
    // The world-space pass: while `worldPass`, triangles go to `worldVertices` through
    // `worldModel`, and plain and glyph triangles do not break the batch.
    bool worldPass = false;
    Mat4 worldModel{1};
    Mat4 worldViewProj{1};
    unsigned worldSprite = 0;
    int worldDrawn = 0;
    std::vector<WorldUiVertex> worldVertices;
    std::vector<CanvasDrawItem> worldItems;
    std::vector<WorldCanvasSpan> worldSpans;
    std::vector<WorldOrder> worldOrder;
    std::vector<Vertex2D> vertices;
    std::vector<Vec2> scratch;
    unsigned batchTexture = 0;
    bool batchAlpha = false;
    int trianglesDrawn = 0;

    // Looked up by the draw items' string views without making strings each frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites;
    std::unordered_map<const Font*, std::unique_ptr<FontFace>> faces;
    // One coverage atlas for every glyph of every font and size.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<unsigned char> atlas;
    int atlasSize = 1024;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    unsigned atlasTexture = 0;
    bool atlasDirty = false;
};

} // namespace Platform
