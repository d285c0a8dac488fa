#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct DrawList;
struct RenderStats;
class Mesh;

/// A vertex of the flat interface layer: pixels from the bottom-left, texture coordinates, colour.
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
};

/// The OpenGL ES 3.0 side of the renderer: shaders, GPU copies of meshes, instanced world
/// batches, the sky and the interface layer. Needs a current GL ES 3 context for its whole life.
class GlesRenderer {
public:
    GlesRenderer() = default;
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    /// Builds the shaders; false, with one error line naming the shader, when it cannot.
    bool Init();
    /// Clears, draws the sky and the list's batches, counting calls and triangles into `stats`.
    void DrawWorld(const DrawList& list, int width, int height, RenderStats& stats);

    /// Starts the interface layer over the whole `width` x `height` framebuffer (blending on,
    /// depth off).
    void Begin2D(int width, int height);
    /// Triangles (three vertices each) textured with `texture` (0: plain colour). With
    /// `alphaTexture` the texture's red channel is the coverage (glyph atlases).
    void Draw2D(const Vertex2D* vertices, int count, unsigned texture, bool alphaTexture);

    /// Covers the whole `width` x `height` framebuffer with `texture` (rows from the bottom, as GL
    /// draws them), stretched with linear filtering and without blending: the world drawn at a
    /// render scale, brought up to the screen.
    void DrawScreenTexture(unsigned texture, int width, int height);

    /// An RGBA texture (rows from the top); 0 on failure.
    unsigned CreateTexture(int width, int height, const unsigned char* rgba, bool smooth = true);
    /// A one-channel coverage texture (font atlas).
    unsigned CreateAlphaTexture(int width, int height, const unsigned char* coverage);
    /// Replaces the whole content of a coverage texture made by CreateAlphaTexture.
    void UpdateAlphaTexture(unsigned texture, int width, int height, const unsigned char* coverage);
    void DeleteTexture(unsigned texture);

    /// The framebuffer's pixels as RGBA rows from the top.
    void ReadPixels(int width, int height, std::vector<unsigned char>& rgba);

private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    GpuMesh& Upload(const Mesh& mesh);
    void ReleaseUnused();

    unsigned litProgram = 0, skyProgram = 0, uiProgram = 0;
    unsigned instanceBuffer = 0, skyVao = 0, uiVao = 0, uiBuffer = 0;
    std::size_t instanceCapacity = 0, uiCapacity = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::uint64_t frame = 0;
    struct Locations {
        int viewProj, cameraPos, lightDir, lightColor, ambientSky, ambientEquator, ambientGround, fogColor,
            fogParams, fogMode, unlit, reflectTop = -1, reflectHorizon = -1, reflectIntensity = -1;
    } lit{};
    int skyTop = -1, skyHorizon = -1, skyInvViewProj = -1, skyHasView = -1;
    /// The sky's gradient follows the camera: its inverse view-projection, when there is a view.
    void SetSkyView(const DrawList& list);
    int uiScreen = -1, uiTexture = -1, uiMode = -1;
};

} // namespace Platform
