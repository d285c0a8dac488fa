#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// An image that a camera draws into and the interface shows (a RawImage): its size in pixels
/// and the bits of its depth buffer; the colour is 8 bits per channel with alpha. The renderer
/// makes its GPU copy on first use, remakes it when the size changes and frees it once the
/// texture is destroyed. Sizes are clamped to 1..16384.
class RenderTexture final : public Object {
    GRAVIK_OBJECT(RenderTexture, Object)

public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 16);

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }

    template <class V> void Reflect(V& v) {
        Object::Reflect(v);
        v("width", width);
        v("height", height);
        v("depthBits", depthBits);
    }

private:
    int width = 256;
    int height = 256;
    int depthBits = 16;
};

} // namespace Platform
