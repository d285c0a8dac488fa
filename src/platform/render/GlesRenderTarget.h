#pragma once

namespace Platform {

/// An offscreen framebuffer: an RGBA8 colour texture and a depth buffer of 16 or 24 bits. With
/// samples, draws go to multisampled buffers and Resolve() averages them into the texture. Needs a
/// current GL ES 3 context for its whole life.
class GlesRenderTarget {
public:
    GlesRenderTarget() = default;
    ~GlesRenderTarget();
    GlesRenderTarget(const GlesRenderTarget&) = delete;
    GlesRenderTarget& operator=(const GlesRenderTarget&) = delete;

    /// (Re)makes the buffers at this size; false, with one error line, when the framebuffer is
    /// incomplete.
    bool Resize(int width, int height, int depthBits, int samples = 0);
    /// Draws go here until Unbind.
    void Bind() const;
    static void Unbind();
    /// With samples: averages what was drawn into the texture (the target stays bound for reading).
    void Resolve() const;

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }
    int Samples() const { return samples; }
    /// The colour texture (rows from the bottom, as GL draws them).
    unsigned Texture() const { return texture; }

private:
    void Release();
    unsigned framebuffer = 0, texture = 0, depth = 0;
    unsigned multisampleFramebuffer = 0, multisampleColor = 0; ///< with samples: where draws go
    int width = 0, height = 0, depthBits = 0, samples = 0;
};

} // namespace Platform
