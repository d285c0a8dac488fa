#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/CanvasRenderer.h"

namespace Platform {

namespace {

// A tiled image never draws more tiles than this; beyond it the tiles grow to fit.
constexpr int maxTiles = 4096;

Vec2 ToScreen(const Mat4& m, Vec2 local) {
    Vec4 p = m * Vec4(local, 0, 1);
    return {p.x, p.y};
}

} // namespace

void CanvasRenderer::QuadUv(const Mat4& m, const Rect& q, Vec2 uvMin, Vec2 uvMax, const Vec4& color) {
    if (q.width <= 0 || q.height <= 0) return;
    // Texture rows run from the top: v grows downwards.
    Vec2 bl(q.x, q.y), tl(q.x, q.YMax()), tr(q.XMax(), q.YMax()), br(q.XMax(), q.y);
    Vec2 ubl(uvMin.x, 1 - uvMin.y), utl(uvMin.x, 1 - uvMax.y), utr(uvMax.x, 1 - uvMax.y),
        ubr(uvMax.x, 1 - uvMin.y);
    Tri(ToScreen(m, bl), ToScreen(m, tl), ToScreen(m, tr), ubl, utl, utr, color);
    Tri(ToScreen(m, bl), ToScreen(m, tr), ToScreen(m, br), ubl, utr, ubr, color);
}

void CanvasRenderer::DrawSliced(const CanvasDrawItem& item, const Sprite& sprite, const Rect& r,
                                const Vec4& color) {
    float ppu = item.pixelsPerUnit > 0 ? item.pixelsPerUnit : 1.0f;
    float w = static_cast<float>(sprite.width), h = static_cast<float>(sprite.height);
    // Borders in sprite pixels (left, bottom, right, top), each within the sprite.
    Vec4 b = glm::clamp(item.border, Vec4(0), Vec4(w, h, w, h));
    // Their size on the element; when the rectangle is too small for both, they share it.
    float left = b.x / ppu, right = b.z / ppu, bottom = b.y / ppu, top = b.w / ppu;
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
    const float us[4] = {0, b.x / w, 1 - b.z / w, 1};
    const float vs[4] = {0, b.y / h, 1 - b.w / h, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !item.fillCenter) continue;
            QuadUv(item.localToScreen, Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                   {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

void CanvasRenderer::DrawTiled(const CanvasDrawItem& item, const Sprite& sprite, const Rect& r,
                               const Vec4& color) {
    float ppu = item.pixelsPerUnit > 0 ? item.pixelsPerUnit : 1.0f;
    float tw = static_cast<float>(sprite.width) / ppu, th = static_cast<float>(sprite.height) / ppu;
    if (!(tw > 0) || !(th > 0) || r.width <= 0 || r.height <= 0) return;
    float across = std::ceil(r.width / tw), up = std::ceil(r.height / th);
    if (across * up > static_cast<float>(maxTiles)) {
        float k = std::sqrt(across * up / static_cast<float>(maxTiles));
        tw *= k;
        th *= k;
    }
    // Whole tiles from the bottom-left corner; the last row and column are cut, not squeezed.
    for (float y = r.y; y < r.YMax() - 1e-4f; y += th) {
        float hgt = std::min(th, r.YMax() - y);
        for (float x = r.x; x < r.XMax() - 1e-4f; x += tw) {
            float wid = std::min(tw, r.XMax() - x);
            QuadUv(item.localToScreen, Rect{x, y, wid, hgt}, {0, 0}, {wid / tw, hgt / th}, color);
        }
    }
}

} // namespace Platform
