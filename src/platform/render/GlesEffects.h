#pragma once

#include <cstddef>

#include "platform/engine/Math.h"

namespace Platform {

/// A vertex of a world-space interface panel: world position, texture coordinates, colour and
/// what colours it (0: the colour alone, 1: times the sprite, 2: the glyph atlas's coverage).
struct WorldUiVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    float mode = 0;
};

/// One camera-facing particle: its centre and size (world units, the quad's side), its colour.
struct ParticleInstance {
    Vec4 centerSize;
    Vec4 color;
};

/// One blob shadow: a quad on the ground, its centre and opacity, and its two half-axes across
/// the ground (world units, the disc's radius long).
struct ShadowInstance {
    Vec4 centerAlpha;
    Vec4 across;
    Vec4 along;
};

/// How particles are blended over the scene and what they look like.
enum class ParticleBlend { Alpha, Additive };
enum class ParticleShape { Disc, Square };

/// The OpenGL ES 3.0 side of what is drawn after the opaque world and before the screen
/// interface: blob shadows, world-space interface panels and particles. Both test against the world's depth
/// and leave it unchanged. Needs a current GL ES 3 context for its whole life.
class GlesEffects {
public:
    GlesEffects() = default;
    ~GlesEffects();
    GlesEffects(const GlesEffects&) = delete;
    GlesEffects& operator=(const GlesEffects&) = delete;

    /// Builds the shaders; false, with one error line naming the shader, when it cannot.
    bool Init();

    /// Depth test on, depth writes off, ordinary alpha blending: the state both passes start from.
    void BeginTransparent(int width, int height);
    /// Puts the depth writes back on for whatever is drawn next.
    void EndTransparent();

    /// Triangles (three vertices each) of world-space panels. `sprite` is read by mode-1 vertices,
    /// `atlas` (a coverage texture) by mode-2 ones.
    void DrawWorldUi(const Mat4& viewProj, const WorldUiVertex* vertices, int count, unsigned sprite,
                     unsigned atlas);
    /// One instanced call for `count` particles facing the camera (`right` and `up` are the
    /// camera's axes in the world).
    void DrawParticles(const Mat4& viewProj, Vec3 right, Vec3 up, const ParticleInstance* particles,
                       int count, ParticleBlend blend, ParticleShape shape);
    /// One instanced call for `count` blob shadows of `color` (its alpha times each shadow's).
    void DrawShadows(const Mat4& viewProj, const ShadowInstance* shadows, int count, const Color& color);

private:
    unsigned uiProgram = 0, particleProgram = 0, shadowProgram = 0;
    unsigned uiVao = 0, uiBuffer = 0, particleVao = 0, particleBuffer = 0, shadowVao = 0, shadowBuffer = 0;
    std::size_t uiCapacity = 0, particleCapacity = 0, shadowCapacity = 0;
    int sViewProj = -1, sColor = -1;
    int uiViewProj = -1, uiSprite = -1, uiAtlas = -1;
    int pViewProj = -1, pRight = -1, pUp = -1, pShape = -1;
};

} // namespace Platform
