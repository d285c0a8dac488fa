#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BackIndexedList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/RenderTexture.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleBatcher.h"
#include "platform/render/RenderScale.h"
#include "platform/render/ShadowBatcher.h"

namespace Platform {

class Renderer;
struct Frustum;
class Light;
class GlesRenderer;
class GlesEffects;
class CanvasRenderer;
class GlesRenderTarget;
class Camera;

/// Where the world is seen from this frame.
struct ViewSetup {
    Mat4 view{1};       ///< world to camera (camera looks down -Z, right-handed)
    Mat4 projection{1}; ///< camera to clip space
    /// The lens the game sees through: what it is told has become visible or invisible. The
    /// projection without the camera's screen insets, so a banner that frames the picture higher
    /// does not change what wakes up in the world (nor when).
    Mat4 sightProjection{1};
    Vec3 position{0};
    Color background{0.2f, 0.3f, 0.45f, 1};
    float fieldOfView = 60; ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    LayerMask cullingMask = LayerMask::Everything(); ///< the layers drawn
    bool solidBackground = false;                    ///< clear to `background`, no sky
    bool valid = false; ///< false: no camera, nothing but the background is drawn
};

/// Per-instance data the shaders read: the model matrix and the three toon colours.
struct InstanceData {
    Mat4 model;
    Vec4 color;
    Vec4 shadowColor;
    Vec4 rimColor;
};

/// Identical meshes with the same shading, drawn with one instanced call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    bool unlit = false;
    int first = 0; ///< first instance in DrawList::instances
    int count = 0;
};

/// Everything the GPU needs to draw the world for one frame, rebuilt each frame without
/// allocating once warm.
struct DrawList {
    ViewSetup view;
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    Vec3 lightDirection{0, -1, 0};     ///< the way the main light travels
    Color lightColor = Color::Black(); ///< colour times intensity; black without a light
    Color ambientSky, ambientEquator, ambientGround;
    Color skyTop, skyHorizon;
    /// The environment reflected by lit surfaces: its colour up and at the horizon, and how much.
    Color reflectionTop, reflectionHorizon;
    float reflectionIntensity = 0;
    bool fog = false;
    int fogMode = 3;
    Color fogColor;
    float fogStart = 0, fogEnd = 300, fogDensity = 0.01f;
    int triangles = 0; ///< world triangles in the list
    int culled = 0;    ///< renderers left out because the camera cannot see them
};

/// What the last drawn frame cost.
struct RenderStats {
    int drawCalls = 0; ///< every draw call: sky, instanced world batches, canvas
    int triangles = 0;
    int instances = 0; ///< world renderers drawn
    int culled = 0;
    int batches = 0;
    int worldCanvases = 0; ///< world-space canvases drawn (those in view)
    int particles = 0;     ///< particles drawn
    int shadows = 0;       ///< blob shadows drawn (all with one call)
};

/// The engine's renderer: keeps the enabled renderers, builds the frame's draw list (no GPU needed,
/// so headless runs and tests can read it) and, once a GPU context is attached by the backend,
/// draws the world and the canvas at the Render stage. Renderers that come into or leave the main
/// camera's view have OnBecameVisible / OnBecameInvisible called on their object's components,
/// headless too.
class RenderSystem : public EngineSubsystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    /// Called by Renderer when it becomes active and enabled / stops being.
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    int RendererCount() const { return renderers.Count(); }
    /// Called by Light in the same way; the brightest registered light lights the world.
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    /// The view of the main camera for a viewport of `aspect` (width / height).
    ViewSetup ResolveView(float aspect);
    /// The view of `camera` for a viewport of `aspect`.
    static ViewSetup ViewOf(const Camera& camera, float aspect);
    /// Render textures with a GPU copy (tests, tools).
    int RenderTargetCount() const { return static_cast<int>(targets.size()); }
    /// Builds the draw list for `view`: frustum culling, grouping of identical meshes, material
    /// colours. With `notifyVisibility`, renderers whose visibility changed get their object's
    /// OnBecameVisible / OnBecameInvisible after the list is built.
    const DrawList& BuildDrawList(const ViewSetup& view, bool notifyVisibility = false);
    const DrawList& LastDrawList() const { return list; }
    /// Culling alone: updates every renderer's visibility for `view` and tells the objects whose
    /// visibility changed. Runs every frame at the Render stage while no GPU is attached.
    void UpdateVisibility(const ViewSetup& view);
    /// Whether the last culling pass had a camera to look through (false before the first one).
    bool LastViewValid() const { return lastViewValid; }

    /// Makes the GPU renderer for the current GL ES 3 context and draws every frame from now on.
    /// False, with one error line, when the shaders cannot be built.
    bool AttachGpu();
    /// Destroys the GPU objects (call while the context is still current).
    void DetachGpu();
    bool HasGpu() const { return gpu != nullptr; }
    /// Draws the world, then the blob shadows, then the particles, then the world-space canvases,
    /// then the screen canvas into the current framebuffer of `width` x `height` pixels.
    void Render(int width, int height);
    /// The pixels of the last frame drawn, RGBA rows from the top. Empty without a GPU.
    bool ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba);
    /// Writes the last frame drawn to a PNG file; false, with one error line, on failure.
    bool SaveScreenshot(const std::string& path);

    /// How the world's share of the screen's pixels is chosen (see RenderScale). Without a call the
    /// world is drawn straight to the screen at full resolution, with the window's own
    /// multisampling; after one, through a buffer of its own (multisampled near the full scale)
    /// stretched over the screen under the interface. `scale` < 0: adaptive; else fixed.
    void SetRenderScale(float scale);
    const RenderScale& Scale() const { return renderScale; }
    /// The world buffer's size in the last frame drawn (the screen's when drawn straight to it).
    int WorldWidth() const { return worldWidth; }
    int WorldHeight() const { return worldHeight; }

    const RenderStats& Stats() const { return stats; }
    /// The particles of the last frame drawn, as batched for the GPU.
    const ParticleBatcher& Particles() const { return particleBatcher; }
    /// The blob shadows and the surfaces they lie on; its instances are those of the last frame
    /// drawn (none is gathered without a GPU).
    ShadowBatcher& Shadows() { return shadowBatcher; }
    const ShadowBatcher& Shadows() const { return shadowBatcher; }
    /// The colour of every blob shadow; its alpha scales their opacity.
    Color shadowColor{0.05f, 0.06f, 0.12f, 1};

private:
    struct BatchKey {
        const Mesh* mesh;
        bool unlit;
    };
    struct Pending {
        int batch;
        int renderer;
    };
    Engine& engine;
    // Pools switch renderers on and off all the time: removal is constant time, and the order
    // inside a batch does not change what is drawn.
    BackIndexedList<Renderer> renderers;
    std::vector<Light*> lights;
    DrawList list;
    std::vector<BatchKey> keys;
    std::vector<Pending> pending;
    std::vector<int> fill;
    std::vector<ObjectId> becameVisible, becameInvisible, leftWhileVisible;
    // Headless with nobody watching: the renderers whose visibility can change what happens (their
    // object has a component told of it) and those still seen from before, in no order; made
    // again when components told of visibility came or went (the engine's epoch moved).
    BackIndexedList<Renderer> watched;
    std::uint64_t watchedEpoch = 0;
    bool watchedValid = false;
    struct Change {
        int slot; ///< the renderer's place in `renderers`: changes are told in that order
        bool seen;
        ObjectId id;
    };
    std::vector<Change> changes;
    std::size_t roomFor = 0; ///< the renderers the lists above have room for
    void CullWatched(const ViewSetup& view, const Frustum& frustum);
    ObjectId cameraObject;
    RenderStats stats;
    std::unique_ptr<GlesRenderer> gpu;
    bool lastViewValid = false;
    std::unique_ptr<GlesEffects> effects;
    std::unique_ptr<CanvasRenderer> canvas;
    void NotifyVisibility();
    /// Draws every texture camera into its texture (before the screen).
    void RenderTextureCameras();
    /// The GL texture of `texture`'s GPU copy, 0 when it has none.
    unsigned TextureOf(const RenderTexture* texture) const;
    struct Target {
        Ref<RenderTexture> texture;
        std::unique_ptr<GlesRenderTarget> gpu;
    };
    std::vector<Target> targets;
    std::vector<Camera*> textureCameras;
    bool offscreenPass = false; ///< building a texture camera's list: renderers' visibility is not touched
    /// The particles of every effect over the opaque world, one instanced call per look.
    void DrawParticles(const ViewSetup& view, int width, int height);
    ParticleBatcher particleBatcher;
    /// The blob shadows on the ground over the opaque world, one instanced call.
    void DrawShadows(const DrawList& drawn, int width, int height);
    ShadowBatcher shadowBatcher;
    HookHandle renderHook;
    HookHandle visibilityHook;
    int lastWidth = 0, lastHeight = 0;
    RenderScale renderScale;
    bool scaled = false; ///< the world goes through `worldTarget`
    std::unique_ptr<GlesRenderTarget> worldTarget;
    int worldWidth = 0, worldHeight = 0;
    int worldSamples = -1; ///< the samples asked of `worldTarget` (the GPU may offer fewer)
    double lastFrameRealtime = -1;
    /// Binds the world's buffer at the current scale for a `width` x `height` screen; false (the
    /// world then goes straight to the screen) when it cannot be made.
    bool BindWorldTarget(int width, int height);
};

} // namespace Platform
