#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// An image held in memory: `width` × `height` colours, row by row from the bottom-left. Made by
/// code (a filled swatch, a generated mask); sizes are 1..16384 a side.
class Texture2D final : public Object {
    GRAVIK_OBJECT(Texture2D, Object)

public:
    static constexpr int maxSize = 16384;

    Texture2D() = default;
    /// A texture of that size filled with `fill`; a side outside 1..16384 is clamped into it.
    Texture2D(int width, int height, Color fill = Color(0, 0, 0, 0));

    int Width() const { return width; }
    int Height() const { return height; }
    /// The colour at (x, y); coordinates outside the image are clamped to its edge.
    Color GetPixel(int x, int y) const;
    /// Sets the colour at (x, y); coordinates outside the image are ignored.
    void SetPixel(int x, int y, Color color);
    /// Every pixel to `color`.
    void Fill(Color color);
    const std::vector<Color>& Pixels() const { return pixels; }

    template <class V> void Reflect(V& v) {
        Object::Reflect(v);
        v("width", width);
        v("height", height);
    }

private:
    int width = 1;
    int height = 1;
    std::vector<Color> pixels = std::vector<Color>(1, Color(0, 0, 0, 0));
};

} // namespace Platform
