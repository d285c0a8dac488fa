#pragma once

#include <vector>

#include "platform/engine/Reflect.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ShapeKind { Rectangle, Ellipse };

/// A vector shape filling the element's rectangle: filled and/or outlined. Colours are kept at
/// 8 bits per channel (a set colour is rounded to the nearest 1/255). The outline polygon in the
/// element's own space is rebuilt by Rebuild() (the setters rebuild at once).
class Shape : public Graphic {
    GRAVIK_OBJECT(Shape, Graphic)

public:
    virtual ShapeKind Kind() const = 0;
    bool Filled() const { return fill; }
    void SetFilled(bool value) { fill = value; }
    bool Outlined() const { return outline; }
    void SetOutlined(bool value) { outline = value; }
    const Color& FillColor() const { return fillColor; }
    void SetFillColor(const Color& value);
    const Color& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& value);
    float OutlineWidth() const { return outlineWidth; }
    /// Negative widths become 0.
    void SetOutlineWidth(float value);

    /// Recomputes the outline polygon for the current rectangle.
    void Rebuild();
    /// Rebuilds when the rectangle changed since the last build.
    void EnsureBuilt();
    /// The shape's outline in the element's own space, counter-clockwise (as last rebuilt).
    const std::vector<Vec2>& Points() const { return points; }
    /// Increases with every rebuild.
    std::uint32_t MeshVersion() const { return meshVersion; }

    /// Rounds each channel to the nearest multiple of 1/255.
    static Color To8Bit(const Color& c);

    template <class V> void Reflect(V& v) {
        Graphic::Reflect(v);
        v("fill", fill);
        v("fillColor", fillColor);
        v("outline", outline);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
    }

protected:
    Shape() = default;
    virtual void BuildPoints(const Rect& rect, std::vector<Vec2>& out) const = 0;

private:
    bool fill = true;
    Color fillColor = Color::White();
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 4;
    std::vector<Vec2> points;
    Rect builtFor;
    std::uint32_t meshVersion = 0;
};

/// An ellipse inscribed in the rectangle; pointers hit it only inside the ellipse.
class Ellipse final : public Shape {
    GRAVIK_OBJECT(Ellipse, Shape)

public:
    ShapeKind Kind() const override { return ShapeKind::Ellipse; }
    bool HitsLocalPoint(Vec2 localPoint) const override;
    template <class V> void Reflect(V& v) { Shape::Reflect(v); }

protected:
    void BuildPoints(const Rect& rect, std::vector<Vec2>& out) const override;
};

/// The rectangle itself.
class Rectangle final : public Shape {
    GRAVIK_OBJECT(Rectangle, Shape)

public:
    ShapeKind Kind() const override { return ShapeKind::Rectangle; }
    template <class V> void Reflect(V& v) { Shape::Reflect(v); }

protected:
    void BuildPoints(const Rect& rect, std::vector<Vec2>& out) const override;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::ShapeKind, {Platform::ShapeKind::Rectangle, "Rectangle"},
                  {Platform::ShapeKind::Ellipse, "Ellipse"});
