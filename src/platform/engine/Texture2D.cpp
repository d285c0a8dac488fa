/*
 * Keeps an image's pixels in one row-major array that is sized at construction and then read,
 * written or filled in place.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Texture2D, "Platform.Texture2D")

Texture2D::Texture2D(int w, int h, Color fill)
    : width(std::clamp(w, 1, maxSize)), height(std::clamp(h, 1, maxSize)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

Color Texture2D::GetPixel(int x, int y) const {
    // The constructor keeps both sides at least 1, so the clamp range is valid.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // At width 4, (1, 2) reads index 2 * 4 + 1 = 9.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
        color;
}

void Texture2D::Fill(Color color) {
    std::fill(pixels.begin(), pixels.end(), color);
}

} // namespace Platform
