/*
 * Gathers the canvases that stand in the world as spans of draw items, drops those outside the
 * view, sorts the rest far to near and sends their items through the image, text and shape
 * methods. While worldPass is set, triangles collect in worldVertices through worldModel, which
 * changes with each canvas. BeginTransparent and EndTransparent enclose the whole run, and the
 * batch state is cleared on both sides of it.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

// Glyphs of world-space texts are rasterised in steps of this many pixels, so that a counter
// walking towards the camera does not fill the atlas with every size on the way.
constexpr float glyphPixelStep = 8;

} // namespace

void CanvasRenderer::DrawWorld(Engine& engine, const ViewSetup& view, int width, int height,
                               RenderStats& stats) {
    // Cleared ahead of the early returns, so a call that draws nothing reports zero canvases.
    worldDrawn = 0;
    CanvasSystem* canvases = engine.TryGet<CanvasSystem>();
    if (!canvases || !effects || !view.valid || width <= 0 || height <= 0) return;
    canvases->BuildWorldDrawList(worldItems, worldSpans);
    if (worldSpans.empty()) return;

    const Mat4& v = view.view;
    // The camera's axes in the world: the rows of the view's rotation (view space looks down -Z).
    Vec3 right(v[0][0], v[1][0], v[2][0]);
    Vec3 up(v[0][1], v[1][1], v[2][1]);
    Vec3 forward = -Vec3(v[0][2], v[1][2], v[2][2]);
    Mat4 viewProj = view.projection * v;
    Frustum frustum(viewProj);

    worldOrder.clear();
    for (int s = 0; s < static_cast<int>(worldSpans.size()); ++s) {
        Canvas& canvas = *worldSpans[s].canvas;
        const Transform& t = canvas.GetTransform();
        const Rect& r = canvas.GetRectTransform().GetRect();
        Vec3 position = t.Position();
        Mat4 model = t.LocalToWorld();
        if (canvas.FaceCamera()) {
            Vec3 scale = t.LossyScale();
            model = Mat4(Vec4(right * scale.x, 0), Vec4(up * scale.y, 0), Vec4(forward * scale.z, 0),
                         Vec4(position, 1));
        }
        // Bounding sphere of the rectangle: half its diagonal, scaled by the longer of the two
        // plane axes, so uneven scaling cannot cull a visible canvas.
        Vec3 center = Vec3(model * Vec4(r.Center(), 0, 1));
        float radius = 0.5f * std::hypot(r.width, r.height) *
                       std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), 1e-6f});
        if (!frustum.Sees(center, radius)) continue;
        float depth = -(v * Vec4(center, 1)).z;
        worldOrder.push_back({depth, s, model, t.WorldToLocal()});
    }
    if (worldOrder.empty()) return;
    // Far panels first; equal depths keep their registration order.
    std::sort(worldOrder.begin(), worldOrder.end(), [](const WorldOrder& a, const WorldOrder& b) {
        // std::sort is not stable, so the span index has to break ties.
        return a.depth != b.depth ? a.depth > b.depth : a.span < b.span;
    });

    // Pixels per world unit at one unit in front of the camera.
    float pixelsPerUnit = 0.5f * static_cast<float>(height) * view.projection[1][1];
    effects->BeginTransparent(width, height);
    worldPass = true;
    worldViewProj = viewProj;
    worldSprite = 0;
    batchTexture = 0;
    batchAlpha = false;
    worldVertices.clear();
    for (const WorldOrder& o : worldOrder) {
        const WorldCanvasSpan& span = worldSpans[o.span];
        worldModel = o.model;
        // The near clip bounds the divisor, since a canvas crossing the camera can have its centre
        // at or behind it. With pixelsPerUnit 1080 and depth 4, one world unit covers 270 pixels.
        float onScreen = pixelsPerUnit / std::max(o.depth, view.nearClip);
        for (int i = span.first; i < span.first + span.count; ++i) {
            CanvasDrawItem& item = worldItems[i];
            // Brings the item back to the canvas's own plane; worldModel then places it, which is
            // how a canvas facing the camera turns without its items being rebuilt.
            item.localToScreen = o.toPlane * item.localToScreen;
            if (item.kind == CanvasDrawKind::Text && item.fontSize > 0) {
                float pixels = item.fontSize * item.pixelScale * onScreen;
                // Rounds up to a whole step, one step at least: 21 pixels become 24, and font size
                // 20 then gets a pixelScale of 1.2.
                float stepped = std::max(glyphPixelStep, std::ceil(pixels / glyphPixelStep) * glyphPixelStep);
                item.pixelScale = stepped / item.fontSize;
            }
            switch (item.kind) {
            case CanvasDrawKind::Image:
                DrawImage(engine, item, stats);
                break;
            case CanvasDrawKind::Text:
                DrawText(item, stats);
                break;
            case CanvasDrawKind::Shape:
                DrawShape(item, stats);
                break;
            }
        }
        ++worldDrawn;
    }
    // The last batch has to go out while worldPass is still set, as its triangles are in
    // worldVertices.
    Flush(stats);
    stats.worldCanvases = worldDrawn;
    worldPass = false;
    batchTexture = 0;
    batchAlpha = false;
    effects->EndTransparent();
}

} // namespace Platform
