/*
 * Turns the canvas draw list into batches of triangles. Images, text and shapes pick a texture
 * through Use, which flushes the queue when the batch must change, and then queue triangles with
 * Tri. Glyphs are rasterised on demand into one atlas in memory, uploaded just before a draw that
 * needs it. In the world pass the same code fills a second vertex list whose vertices carry a
 * mode, so plain colour, text and one sprite can share a draw.
 */
#include "platform/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <stb_truetype.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Font.h"

namespace Platform {

// stb_truetype reads glyphs straight from the font's bytes, so the Font's data must outlive its
// face. A face that failed to parse stays cached with `ok` false and is not tried again.
struct CanvasRenderer::FontFace {
    stbtt_fontinfo info{};
    bool ok = false;
    std::uint64_t id = 0;
};

namespace {

// Glyphs are rasterised at most this many pixels high; bigger text scales the bitmaps up.
constexpr int maxGlyphPixels = 160;

// Drops z and does not divide by w, which suits matrices without perspective.
Vec2 ToScreen(const Mat4& m, Vec2 local) {
    Vec4 p = m * Vec4(local, 0, 1);
    return {p.x, p.y};
}

// Where a ray from `c` along the direction of `angle` (degrees) leaves `r`.
Vec2 RayToRect(const Rect& r, Vec2 c, float angle) {
    float a = glm::radians(angle);
    Vec2 d(std::cos(a), std::sin(a));
    // `t` shrinks to the nearest edge that the direction faces; components near zero are skipped,
    // as they would divide by almost nothing. From the centre (50, 25) of a 100 by 50 rect at the
    // origin, angle 0 gives t = 50 and the point (100, 25).
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * t;
}

// v is flipped: the bottom edge gets 1 and the top edge 0, to match image rows that start at the
// top. A rect without width or height gets 0 instead of a division by zero.
Vec2 UvOf(const Rect& r, Vec2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0};
}

} // namespace

CanvasRenderer::CanvasRenderer(GlesRenderer& g, GlesEffects* e) : gpu(g), effects(e) {
    atlas.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
    atlasTexture = gpu.CreateAlphaTexture(atlasSize, atlasSize, atlas.data());
}

CanvasRenderer::~CanvasRenderer() {
    gpu.DeleteTexture(atlasTexture);
    for (auto& [name, sprite] : sprites) gpu.DeleteTexture(sprite.texture);
}

// A name without a dot is short for a PNG in the sprites folder: "coin" becomes
// "sprites/coin.png", while "ui/coin.png" passes through unchanged.
std::string CanvasRenderer::SpritePath(std::string_view name) {
    std::string n(name);
    if (n.find('.') == std::string::npos) return "sprites/" + n + ".png";
    return n;
}

const CanvasRenderer::Sprite* CanvasRenderer::SpriteFor(Engine& engine, std::string_view name) {
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        Sprite s;
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
        std::string path = engine.Assets().FullPath(SpritePath(name));
        if (ReadImage(path, w, h, rgba)) {
            s.texture = gpu.CreateTexture(w, h, rgba.data());
            s.width = w;
            s.height = h;
        } else {
            Log::Error("Canvas: sprite '{}' cannot be read; drawn as a plain rectangle", name);
        }
        // Failures are cached as well, so an unreadable sprite is logged once and not read from
        // disk again on every draw.
        it = sprites.emplace(std::string(name), s).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

CanvasRenderer::FontFace* CanvasRenderer::FaceFor(const Font& font) {
    auto it = faces.find(&font);
    if (it != faces.end()) return it->second->ok ? it->second.get() : nullptr;
    auto face = std::make_unique<FontFace>();
    // Ids count up from 1 as faces are added and form the top bits of the glyph keys, which keeps
    // the glyphs of different fonts apart.
    face->id = faces.size() + 1;
    const auto& data = font.Data();
    if (!data.empty()) {
        int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        face->ok = offset >= 0 && stbtt_InitFont(&face->info, data.data(), offset);
    }
    FontFace* raw = face.get();
    faces.emplace(&font, std::move(face));
    return raw->ok ? raw : nullptr;
}

const CanvasRenderer::Glyph* CanvasRenderer::GlyphFor(FontFace& face, int glyph, int pixelSize) {
    // The glyph index starts at bit 0, the pixel size at bit 24 and the face id at bit 40.
    // TrueType glyph indices fit in 16 bits and DrawTextPass asks for at most 160 pixels, so the
    // fields do not run into each other.
    std::uint64_t key =
        (face.id << 40) | (static_cast<std::uint64_t>(pixelSize) << 24) | static_cast<std::uint32_t>(glyph);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    Glyph g{};
    // A space has no bitmap. It is cached as empty and takes no atlas room, while the caller still
    // advances the pen for it.
    g.empty = w <= 0 || h <= 0;
    if (!g.empty) {
        // Such a glyph does not fit even an empty atlas, so the caller's retry gets null again and
        // the glyph is left out.
        if (w + 2 > atlasSize || h + 2 > atlasSize) return nullptr;
        // Glyphs are packed in rows from left to right. When a row is full, the next one starts
        // below its tallest glyph, and a free pixel between neighbours keeps filtering from mixing
        // them.
        if (shelfX + w + 1 > atlasSize) {
            shelfX = 1;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (shelfY + h + 1 > atlasSize) return nullptr; // full: the caller starts a new atlas
        stbtt_MakeGlyphBitmap(&face.info,
                              atlas.data() + static_cast<std::size_t>(shelfY) * atlasSize + shelfX, w, h,
                              atlasSize, scale, scale, glyph);
        float inv = 1.0f / static_cast<float>(atlasSize);
        g.u0 = static_cast<float>(shelfX) * inv;
        g.v0 = static_cast<float>(shelfY) * inv;
        g.u1 = static_cast<float>(shelfX + w) * inv;
        g.v1 = static_cast<float>(shelfY + h) * inv;
        // Bitmap boxes count y downwards from the baseline.
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // A box from y0 = -20 to y1 = 5 becomes -5 to 20: five pixels below the baseline and
        // twenty above. The atlas row v0 therefore belongs to the upper edge g.y1.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        // Only marks the atlas; the upload waits for Flush, so many new glyphs can share one.
        atlasDirty = true;
    }
    return &glyphs.emplace(key, g).first->second;
}

void CanvasRenderer::Use(unsigned texture, bool alpha, RenderStats& stats) {
    if (worldPass) {
        // The atlas and plain colour are always at hand in the world pass; only a sprite binds.
        unsigned sprite = texture && !alpha ? texture : 0;
        // Plain colour and text leave `worldSprite` alone, so a sprite, then text, then the same
        // sprite stay in one draw.
        if (sprite && sprite != worldSprite) {
            Flush(stats);
            worldSprite = sprite;
        }
        // In this pass these two only choose the mode Tri writes into new vertices; those already
        // queued keep theirs.
        batchTexture = texture;
        batchAlpha = alpha;
        return;
    }
    if (texture == batchTexture && alpha == batchAlpha) return;
    // The queued vertices belong to the old texture, so they must be drawn before the batch state
    // changes.
    Flush(stats);
    batchTexture = texture;
    batchAlpha = alpha;
}

void CanvasRenderer::Flush(RenderStats& stats) {
    if (worldPass) {
        if (worldVertices.empty()) return;
        if (atlasDirty) {
            gpu.UpdateAlphaTexture(atlasTexture, atlasSize, atlasSize, atlas.data());
            atlasDirty = false;
        }
        effects->DrawWorldUi(worldViewProj, worldVertices.data(), static_cast<int>(worldVertices.size()),
                             worldSprite, atlasTexture);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(worldVertices.size() / 3);
        worldVertices.clear();
        return;
    }
    if (vertices.empty()) return;
    // In 2D only a text batch samples the atlas, so new glyphs can stay pending through other
    // batches. The world branch passes the atlas to each draw and so uploads it whenever it is
    // dirty.
    if (batchTexture == atlasTexture && atlasDirty) {
        gpu.UpdateAlphaTexture(atlasTexture, atlasSize, atlasSize, atlas.data());
        atlasDirty = false;
    }
    gpu.Draw2D(vertices.data(), static_cast<int>(vertices.size()), batchTexture, batchAlpha);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(vertices.size() / 3);
    vertices.clear();
}

void CanvasRenderer::Tri(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& ua, const Vec2& ub,
                         const Vec2& uc, const Vec4& color) {
    if (worldPass) {
        // The mode records what a vertex samples: 0 nothing, 1 the sprite, 2 the atlas.
        float mode = batchTexture == 0 ? 0.0f : (batchAlpha ? 2.0f : 1.0f);
        // The points have already been through the element's own matrix; `worldModel` then places
        // that flat plane in the world, and the camera's matrix is passed along at the flush.
        worldVertices.push_back({Vec3(worldModel * Vec4(a, 0, 1)), ua, color, mode});
        worldVertices.push_back({Vec3(worldModel * Vec4(b, 0, 1)), ub, color, mode});
        worldVertices.push_back({Vec3(worldModel * Vec4(c, 0, 1)), uc, color, mode});
        return;
    }
    vertices.push_back({a, ua, color});
    vertices.push_back({b, ub, color});
    vertices.push_back({c, uc, color});
}

void CanvasRenderer::Draw(Engine& engine, int width, int height, RenderStats& stats) {
    CanvasSystem* canvases = engine.TryGet<CanvasSystem>();
    if (!canvases) return;
    canvases->BuildDrawList(items);
    if (items.empty()) return;
    gpu.Begin2D(width, height);
    // Starts from a known state, since the last batch of an earlier pass may have left another
    // texture here.
    batchTexture = 0;
    batchAlpha = false;
    // The list's order is the paint order, so items are not sorted by texture; only neighbours
    // with the same texture share a batch.
    for (const CanvasDrawItem& item : items) {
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
    // No later Use pushes out the last batch.
    Flush(stats);
}

void CanvasRenderer::DrawImage(Engine& engine, const CanvasDrawItem& item, RenderStats& stats) {
    if (item.color.a <= 0) return;
    if (item.texture) {
        // A camera's picture: GL rows run from the bottom, so v follows the element's height.
        unsigned texture = textureOf ? textureOf(item.texture) : 0;
        Use(texture, false, stats);
        QuadUv(item.localToScreen, item.rect, {0, 1}, {1, 0}, item.color.ToVec4());
        return;
    }
    const Sprite* sprite = item.sprite.empty() ? nullptr : SpriteFor(engine, item.sprite);
    // An empty sprite name and an unreadable image both end up as texture 0, a plain rectangle.
    // Without a sprite, the sliced and tiled types fall through to the whole quad below.
    Use(sprite ? sprite->texture : 0, false, stats);
    Vec4 color = item.color.ToVec4();
    Rect r = item.rect;
    if (item.preserveAspect && sprite && sprite->height > 0 && r.height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // Fits the image into the rect and centres it. A 200 by 100 sprite in a 100 by 100 rect
        // has aspect 2 against 1, so the height becomes 50 and y moves up by 25.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (sprite && item.imageType == ImageType::Sliced) {
        DrawSliced(item, *sprite, r, color);
        return;
    }
    if (sprite && item.imageType == ImageType::Tiled) {
        DrawTiled(item, *sprite, r, color);
        return;
    }
    const Mat4& m = item.localToScreen;
    // UVs are measured against the whole of `r`, not `q`, so a partly filled image is cut off
    // rather than squeezed.
    auto quad = [&](const Rect& q) {
        Vec2 bl(q.x, q.y), tl(q.x, q.YMax()), tr(q.XMax(), q.YMax()), br(q.XMax(), q.y);
        Tri(ToScreen(m, bl), ToScreen(m, tl), ToScreen(m, tr), UvOf(r, bl), UvOf(r, tl), UvOf(r, tr), color);
        Tri(ToScreen(m, bl), ToScreen(m, tr), ToScreen(m, br), UvOf(r, bl), UvOf(r, tr), UvOf(r, br), color);
    };
    float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.imageType != ImageType::Filled || fill >= 1) {
        quad(r);
        return;
    }
    if (fill <= 0) return;
    if (item.fillMethod == FillMethod::Horizontal) {
        Rect q = r;
        q.width = r.width * fill;
        // Origin 1 fills from the right: at 0.3, a rect 100 wide gets a strip 30 wide that starts
        // 70 from its left edge.
        if (item.fillOrigin == 1) q.x = r.XMax() - q.width;
        quad(q);
        return;
    }
    if (item.fillMethod == FillMethod::Vertical) {
        Rect q = r;
        q.height = r.height * fill;
        if (item.fillOrigin == 1) q.y = r.YMax() - q.height;
        quad(q);
        return;
    }
    // Radial fills: a fan from a centre (the middle, an edge's middle or a corner) sweeping
    // clockwise (angle decreasing) or counter-clockwise from the origin's edge.
    Vec2 center = r.Center();
    float lo = 0, sweep = 360;
    int origin = std::clamp(item.fillOrigin, 0, 3);
    if (item.fillMethod == FillMethod::Radial360) {
        // Angles grow counter-clockwise with y up, so origins 0 to 3 start at the bottom, right,
        // top and left.
        const float starts[4] = {-90, 0, 90, 180};
        lo = starts[origin];
    } else if (item.fillMethod == FillMethod::Radial180) {
        const Vec2 centers[4] = {
            {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.YMax()}, {r.XMax(), r.Center().y}};
        // From each edge's middle, the 180 degrees above the start angle cover the inside of the
        // rect. The bottom centre, for example, sweeps from 0 (right) through 90 (up) to 180
        // (left).
        const float mins[4] = {0, -90, 180, 90};
        center = centers[origin];
        lo = mins[origin];
        sweep = 180;
    } else {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
        // The same start angles serve the corners, where 90 degrees span the rect: the top left
        // corner covers -90 (down) to 0 (right).
        const float mins[4] = {0, -90, 180, 90};
        center = corners[origin];
        lo = mins[origin];
        sweep = 90;
    }
    float start = lo, step = sweep * fill;
    if (item.fillClockwise) {
        // Radial360 starts at the origin for both directions; the others start at the far edge.
        start = item.fillMethod == FillMethod::Radial360 ? lo : lo + sweep;
        // A clockwise corner fill from the bottom left at 0.5 starts at 90 and steps by -45, so it
        // grows from the left edge.
        step = -step;
    }
    // Each segment spans at most 6 degrees: half of a full circle is 180 degrees and gets 30
    // segments.
    int segments = std::max(2, static_cast<int>(std::ceil(std::abs(step) / 6.0f)));
    Vec2 c = ToScreen(m, center), cu = UvOf(r, center);
    Vec2 prev = RayToRect(r, center, start);
    for (int i = 1; i <= segments; ++i) {
        Vec2 next = RayToRect(r, center, start + step * static_cast<float>(i) / static_cast<float>(segments));
        Tri(c, ToScreen(m, prev), ToScreen(m, next), cu, UvOf(r, prev), UvOf(r, next), color);
        prev = next;
    }
}

void CanvasRenderer::DrawText(const CanvasDrawItem& item, RenderStats& stats) {
    if (item.text.empty() || item.color.a <= 0 || item.fontSize <= 0) return;
    const Font& font = item.font ? *item.font : Font::Default();
    FontFace* face = FaceFor(font);
    if (!face) return;
    Use(atlasTexture, true, stats);
    float size = item.fontSize;
    Vec2 block = font.Measure(item.text, size, item.lineSpacing);
    const Rect& r = item.rect;
    // Alignment values run in rows of three from the top left: 5 gives column 2 and row 1, which
    // is right-aligned and vertically centred.
    int column = static_cast<int>(item.alignment) % 3, row = static_cast<int>(item.alignment) / 3;
    // The upper edge of the text block, from which the lines run down. Text taller than the rect
    // spills out below when top-aligned, above when bottom-aligned and evenly when centred.
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + block.y * 0.5f : r.y + block.y;
    const Vec4 color = item.color.ToVec4();
    // Light text gets a soft dark shadow below and to the right, so it stays readable over a
    // bright sky, fog or the track; all shadows of the text go first, then the letters.
    const float luminance = 0.299f * color.x + 0.587f * color.y + 0.114f * color.z;
    const bool shadowed = luminance > 0.5f;
    const Vec2 shadowOffset(size * 0.05f, -size * 0.05f);
    const Vec4 shadowColor(0.05f, 0.06f, 0.1f, color.w * 0.6f);
    // Dark text starts at pass 1 and gets no shadow. Two full passes keep one letter's shadow from
    // covering the letter before it.
    for (int pass = shadowed ? 0 : 1; pass < 2; ++pass) {
        DrawTextPass(item, *face, pass == 0 ? shadowOffset : Vec2(0), pass == 0 ? shadowColor : color, top,
                     column, stats);
    }
}

void CanvasRenderer::DrawTextPass(const CanvasDrawItem& item, FontFace& faceRef, Vec2 offset,
                                  const Vec4& color, float top, int column, RenderStats& stats) {
    FontFace* face = &faceRef;
    const Font& font = item.font ? *item.font : Font::Default();
    float size = item.fontSize;
    float pixels = size * std::max(item.pixelScale, 1e-3f);
    // Glyphs are rasterised near their size on screen and brought back to local units by
    // `toLocal`. Size 40 at pixel scale 2 gives 80 pixels and 0.5; size 100 at 2 is capped at 160
    // pixels and gives 0.625.
    int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, maxGlyphPixels);
    float toLocal = size / static_cast<float>(pixelSize);
    // Advances and kerning use the exact font size, not the rounded bitmap size, so rounding does
    // not shift the layout.
    float scale = stbtt_ScaleForPixelHeight(&face->info, size);
    float lineHeight = font.LineHeight(size) * item.lineSpacing;
    const Rect& r = item.rect;
    float baseline = top - font.Ascent(size) + offset.y;
    const Mat4& m = item.localToScreen;

    std::size_t start = 0;
    // After a trailing newline `start` equals the text's size, which substr accepts and which
    // yields an empty last line.
    while (start <= item.text.size()) {
        std::size_t end = item.text.find('\n', start);
        std::string_view line =
            item.text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        float width = font.LineWidth(line, size);
        float pen = column == 0 ? r.x : column == 1 ? r.Center().x - width * 0.5f : r.XMax() - width;
        pen += offset.x;
        int previous = 0;
        // NextCodePoint moves `at` past the character it decodes, so the loop has no increment of
        // its own.
        for (std::size_t at = 0; at < line.size();) {
            int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(Font::NextCodePoint(line, at)));
            // 0 means the line has just begun or the last character had no glyph, so there is no
            // pair to kern.
            if (previous)
                pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, previous, glyph)) * scale;
            const Glyph* g = GlyphFor(*face, glyph, pixelSize);
            if (!g) {
                // The atlas is full: draw what is queued, then start it again.
                Flush(stats);
                // The flush had to come first, because the queued vertices point at atlas places
                // that are reused from here on.
                std::fill(atlas.begin(), atlas.end(), 0);
                glyphs.clear();
                shelfX = shelfY = 1;
                shelfHeight = 0;
                g = GlyphFor(*face, glyph, pixelSize);
            }
            if (g && !g->empty) {
                Vec2 bl(pen + g->x0 * toLocal, baseline + g->y0 * toLocal);
                Vec2 tr(pen + g->x1 * toLocal, baseline + g->y1 * toLocal);
                Vec2 a = ToScreen(m, bl), b = ToScreen(m, {bl.x, tr.y}), c = ToScreen(m, tr),
                     d = ToScreen(m, {tr.x, bl.y});
                // The upper corners `b` and `c` take v0, the glyph's first row in the atlas.
                Tri(a, b, c, {g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, color);
                Tri(a, c, d, {g->u0, g->v1}, {g->u1, g->v0}, {g->u1, g->v1}, color);
            }
            // The pen also advances for empty or left-out glyphs, so the rest of the line keeps
            // its place.
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
            pen += static_cast<float>(advance) * scale;
            previous = glyph;
        }
        baseline -= lineHeight;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void CanvasRenderer::DrawShape(const CanvasDrawItem& item, RenderStats& stats) {
    if (!item.points || item.points->size() < 3) return;
    Use(0, false, stats);
    const std::vector<Vec2>& pts = *item.points;
    const Mat4& m = item.localToScreen;
    // The fill is a fan around the average of the points, which suits convex outlines and others
    // whose edges can all be seen from there.
    Vec2 center(0);
    for (const Vec2& p : pts) center += p;
    center /= static_cast<float>(pts.size());
    Vec2 zero(0);
    std::size_t n = pts.size();
    if (item.fill && item.fillColor.a > 0) {
        Vec4 color = item.fillColor.ToVec4();
        Vec2 c = ToScreen(m, center);
        for (std::size_t i = 0; i < n; ++i)
            Tri(c, ToScreen(m, pts[i]), ToScreen(m, pts[(i + 1) % n]), zero, zero, zero, color);
    }
    if (item.outline && item.outlineWidth > 0 && item.outlineColor.a > 0) {
        // The outline lies inside the shape: each point moved inwards along its corner's bisector.
        scratch.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
            Vec2 e0 = Math::SafeNormalize(cur - prev), e1 = Math::SafeNormalize(next - cur);
            // Inward normals of a counter-clockwise outline point left of each edge.
            Vec2 n0(-e0.y, e0.x), n1(-e1.y, e1.x);
            // `n1` is the fallback for normals that cancel out, where the outline turns back on
            // itself.
            Vec2 bis = Math::SafeNormalize(n0 + n1, n1);
            // Dividing by this cosine keeps the band's thickness equal along both edges. At a
            // square corner it is about 0.707, so width 2 moves the point by 2.83; the floor of
            // 0.25 limits the move to four widths at sharp corners.
            float cosHalf = std::max(glm::dot(bis, n1), 0.25f);
            scratch[i] = cur + bis * (item.outlineWidth / cosHalf);
        }
        Vec4 color = item.outlineColor.ToVec4();
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + 1) % n;
            // Each edge becomes a quad between its outer points and the inset ones. Neighbouring
            // quads share their corner points, so the band closes without gaps.
            Vec2 a = ToScreen(m, pts[i]), b = ToScreen(m, pts[j]), c = ToScreen(m, scratch[j]),
                 d = ToScreen(m, scratch[i]);
            Tri(a, b, c, zero, zero, zero, color);
            Tri(a, c, d, zero, zero, zero, color);
        }
    }
}

} // namespace Platform
