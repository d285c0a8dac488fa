#pragma once

namespace Platform {

/// An offscreen framebuffer: an RGBA8 colour texture and a depth buffer of 16 or 24 bits. Needs a
/// current GL ES 3 context for its whole life.
class GlesRenderTarget {
public:
    GlesRenderTarget() = default;
    ~GlesRenderTarget();
    GlesRenderTarget(const GlesRenderTarget&) = delete;
    GlesRenderTarget& operator=(const GlesRenderTarget&) = delete;

    /// (Re)makes the buffers at this size; false, with one error line, when the framebuffer is
    /// incomplete.
    bool Resize(int width, int height, int depthBits);
    /// Draws go here until Unbind.
    void Bind() const;
    static void Unbind();

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }
    /// The colour texture (rows from the bottom, as GL draws them).
    unsigned Texture() const { return texture; }

private:
    void Release();
    unsigned framebuffer = 0, texture = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
};

} // namespace Platform
