/*
 * Builds and caches the outline polygon of a shape in its element's own space. Rebuild takes the
 * current rectangle, lets the subclass fill in the points through BuildPoints and raises
 * meshVersion; EnsureBuilt does this only when the rectangle differs from builtFor or nothing was
 * built yet.
 */
#include "platform/ui/Shape.h"

#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GRAVIK_REGISTER(Shape)
GRAVIK_REGISTER(Ellipse)
GRAVIK_REGISTER(Rectangle)

namespace {
constexpr int ellipseSegments = 64;
float Channel8(float v) {
    // For example, 0.5 becomes 127.5, rounds to 128 and is stored as 128/255, about 0.502.
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
}
} // namespace

Color Shape::To8Bit(const Color& c) {
    return {Channel8(c.r), Channel8(c.g), Channel8(c.b), Channel8(c.a)};
}

void Shape::SetFillColor(const Color& value) {
    fillColor = To8Bit(value);
    Rebuild();
}

void Shape::SetOutlineColor(const Color& value) {
    outlineColor = To8Bit(value);
    Rebuild();
}

void Shape::SetOutlineWidth(float value) {
    outlineWidth = value < 0 ? 0 : value;
    Rebuild();
}

void Shape::Rebuild() {
    points.clear();
    builtFor = GetRectTransform().GetRect();
    BuildPoints(builtFor, points);
    ++meshVersion;
}

void Shape::EnsureBuilt() {
    if (meshVersion == 0 || GetRectTransform().GetRect() != builtFor) Rebuild();
}

void Ellipse::BuildPoints(const Rect& r, std::vector<Vec2>& out) const {
    Vec2 c = r.Center();
    for (int i = 0; i < ellipseSegments; ++i) {
        // Starts at the right-hand end and goes counter-clockwise; the last point stops one step
        // short, so the first is not repeated.
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / ellipseSegments;
        out.emplace_back(c.x + 0.5f * r.width * std::cos(a), c.y + 0.5f * r.height * std::sin(a));
    }
}

bool Ellipse::HitsLocalPoint(Vec2 p) const {
    const Rect& r = GetRectTransform().GetRect();
    // An empty rectangle would divide by zero below.
    if (r.width <= 0 || r.height <= 0) return false;
    // Scales the ellipse to a unit circle. In a centred 200 by 100 rectangle, (80, 40) becomes
    // (0.8, 0.8), whose squared length 1.28 is outside.
    Vec2 d = (p - r.Center()) / (0.5f * r.Size());
    return glm::dot(d, d) <= 1.0f;
}

void Rectangle::BuildPoints(const Rect& r, std::vector<Vec2>& out) const {
    out.emplace_back(r.XMin(), r.YMin());
    out.emplace_back(r.XMax(), r.YMin());
    out.emplace_back(r.XMax(), r.YMax());
    out.emplace_back(r.XMin(), r.YMax());
}

} // namespace Platform
