/*
 * Keeps the active renderers and lights, works out what the main camera sees, and turns that into
 * batches of instances for the GPU. Two hooks at the Render stage drive it: with a GPU attached,
 * Render resolves the view, builds the draw list and draws world, shadows, particles and canvases
 * in that order; without one, only the visibility pass runs. Both paths compare the new sight with
 * each renderer's stored visible flag, gather the changes as object ids, and call the components
 * once culling is over. The draw list and the gathering vectors are members reused from frame to
 * frame, so a reference to the list holds the latest build only.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlesEffects.h"
#include "platform/render/GlesRenderTarget.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/rig/Camera.h"

namespace Platform {

namespace {

Vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

bool ToldOfVisibility(const GameObject& go) {
    for (const auto& c : go.Components())
        if (c->GetType().hooks.visibility) return true;
    return false;
}

// Made on first use and deliberately never deleted, so the reference stays good until the process
// ends, whatever order statics are destroyed in.
const Material& DefaultMaterial() {
    static const Material* material = new Material();
    return *material;
}

} // namespace

// The two lists keep their positions in different fields of the renderer (drawIndex and
// watchIndex), so one renderer can sit in both at once and leave either without disturbing the
// other.
RenderSystem::RenderSystem(Engine& e)
    : engine(e), renderers(&Renderer::drawIndex), watched(&Renderer::watchIndex) {
    // Without a GPU the world is not drawn, but what the camera sees is still told, so that a run
    // behaves the same with and without a window.
    visibilityHook = engine.AddHook(EngineStage::Render, HookOrder::Visibility, [this] {
        // With a GPU, Render culls and notifies through BuildDrawList; running this pass as well
        // would cull the same frame twice.
        if (gpu) return;
        const ScreenState& screen = engine.ScreenData();
        UpdateVisibility(ResolveView(
            screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f));
    });
}

RenderSystem::~RenderSystem() {
    renderers.DetachAll();
    watched.DetachAll();
    renderHook.Reset();
    visibilityHook.Reset();
}

void RenderSystem::Add(Renderer& renderer) {
    renderers.Add(renderer);
    // Pools switch renderers on and off all the time: only a told one joins the watched list (an
    // outdated list is made again whole before the next culling).
    if (watchedValid && ToldOfVisibility(renderer.GetGameObject())) watched.Add(renderer);
    // What a culling fills holds at most every renderer (those switched off while seen once
    // more): grown with the renderer list, a frame of renderers switched on and off and coming
    // into view or leaving it allocates nothing.
    if (renderers.Capacity() > roomFor) {
        // If the renderer list has grown to room for 64, becameInvisible gets room for 128: up to
        // 64 found out of view by the culling, plus up to 64 that NotifyVisibility appends from
        // leftWhileVisible.
        roomFor = renderers.Capacity();
        watched.Reserve(roomFor);
        changes.reserve(roomFor);
        becameVisible.reserve(roomFor);
        becameInvisible.reserve(2 * roomFor);
        leftWhileVisible.reserve(roomFor);
    }
}

void RenderSystem::Remove(Renderer& renderer) {
    // A second removal stops here, so a renderer that has already left is not queued to be told
    // twice.
    if (!renderers.Holds(renderer)) return;
    renderers.Remove(renderer);
    watched.Remove(renderer);
    // A renderer switched off while seen is no longer seen: told at the next visibility pass.
    if (renderer.visible) leftWhileVisible.push_back(renderer.Id());
    // Cleared so that, if the renderer is added again, the next culling starts from unseen and
    // finding it in view counts as a change.
    renderer.visible = false;
}

// Adding the same light twice has no effect. Order matters only for ties: BuildDrawList keeps the
// earliest of equally bright lights. The pointers are not owned, so a light must be removed before
// it is destroyed.
void RenderSystem::AddLight(Light& light) {
    if (std::find(lights.begin(), lights.end(), &light) == lights.end()) lights.push_back(&light);
}

void RenderSystem::RemoveLight(Light& light) {
    std::erase(lights, &light);
}

ViewSetup RenderSystem::ViewOf(const Camera& camera, float aspect) {
    ViewSetup view;
    view.view = camera.ViewMatrix();
    view.position = camera.GetTransform().Position();
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = camera.nearClipPlane;
    view.farClip = camera.farClipPlane;
    view.projection = camera.ProjectionMatrix(aspect > 0 ? aspect : 1.0f);
    view.sightProjection = camera.SightProjectionMatrix(aspect > 0 ? aspect : 1.0f);
    view.cullingMask = camera.cullingMask;
    view.solidBackground = camera.clearFlags == Camera::ClearFlags::SolidColor;
    if (view.solidBackground) view.background = camera.backgroundColor;
    view.valid = true;
    return view;
}

// Tries three sources in turn: the main Camera component, the object remembered from an earlier
// call, then a search by tag. The remembered id spares the search on each frame.
ViewSetup RenderSystem::ResolveView(float aspect) {
    ViewSetup view;
    float safeAspect = aspect > 0 ? aspect : 1.0f;
    if (Camera* camera = Camera::Main()) return ViewOf(*camera, safeAspect);
    // A scene whose main camera object carries no Camera component is seen through that object
    // with the default lens.
    GameObject* object = As<GameObject>(Object::Resolve(cameraObject));
    // The remembered object may since have been destroyed, switched off or given another tag, so
    // all three are checked before it is trusted again. If the search finds nothing an empty id is
    // stored, and the next call searches anew.
    if (!object || !object->ActiveInHierarchy() || !object->CompareTag("MainCamera")) {
        object = engine.FindWithTag("MainCamera");
        cameraObject = object ? object->Id() : ObjectId{};
    }
    // Returned with valid still false: the culling passes then treat every renderer as unseen.
    if (!object) return view;
    const Transform& t = object->GetTransform();
    // Objects look along their +Z while the view space looks down -Z, so Z is mirrored after the
    // move into local space: a point 5 units ahead, (0, 0, 5), becomes (0, 0, -5).
    view.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * t.WorldToLocal();
    view.position = t.Position();
    view.projection =
        glm::perspective(glm::radians(view.fieldOfView), safeAspect, view.nearClip, view.farClip);
    // There is no Camera and so no screen insets: sight and picture are the same, and
    // BuildDrawList can skip its second frustum test.
    view.sightProjection = view.projection;
    view.valid = true;
    return view;
}

// Works in two passes. The first culls and gives each seen renderer a batch number; the second
// lays the instances out so that each batch is one contiguous range. The result is the member
// list, overwritten by the next call.
const DrawList& RenderSystem::BuildDrawList(const ViewSetup& view, bool notifyVisibility) {
    list.view = view;
    list.batches.clear();
    list.instances.clear();
    list.triangles = 0;
    list.culled = 0;
    keys.clear();
    pending.clear();
    becameVisible.clear();
    becameInvisible.clear();

    // Environment and the main light.
    const RenderSettings& settings = engine.Get<RenderSettings>();
    const RenderEnvironment& env = settings.environment;
    settings.AmbientColors(list.ambientSky, list.ambientEquator, list.ambientGround);
    settings.SkyColors(view.background, list.skyTop, list.skyHorizon);
    list.reflectionIntensity =
        settings.ReflectionColors(view.background, list.reflectionTop, list.reflectionHorizon);
    list.fog = env.fog;
    list.fogMode = static_cast<int>(env.fogMode);
    list.fogColor = env.fogColor;
    list.fogStart = env.fogStartDistance;
    list.fogEnd = env.fogEndDistance;
    list.fogDensity = env.fogDensity;
    list.lightColor = Color::Black();
    // Starts below zero so that even a light of intensity 0 is picked and sets the direction; its
    // colour then comes out black.
    float brightest = -1;
    for (Light* light : lights) {
        if (light->intensity <= brightest) continue;
        brightest = light->intensity;
        list.lightDirection = light->Direction();
        list.lightColor = light->color * light->intensity;
        list.lightColor.a = 1;
    }

    Frustum frustum(view.projection * view.view);
    // The game's sight differs from the picture only while the picture is framed between insets.
    const bool ownSight = view.sightProjection != view.projection;
    Frustum sight(view.sightProjection * view.view);
    int lastKey = -1;
    for (int i = 0; i < static_cast<int>(renderers.Items().size()); ++i) {
        Renderer& r = *renderers.Items()[i];
        const Mesh* mesh = r.CurrentMesh();
        const bool layerSeen = view.valid && view.cullingMask.Contains(r.GetGameObject().Layer());
        bool seen = layerSeen && r.SeenBy(frustum, mesh);
        // Counts renderers with something to draw that the layer mask or the frustum left out. One
        // without a mesh, or with an empty mesh, is not counted.
        if (view.valid && mesh && mesh->TriangleCount() > 0 && !seen) ++list.culled;
        if (!offscreenPass) {
            const bool sighted = ownSight ? layerSeen && r.SeenBy(sight, mesh) : seen;
            if (notifyVisibility && sighted != r.visible)
                (sighted ? becameVisible : becameInvisible).push_back(r.Id());
            r.visible = sighted;
            // This pass rewrites the flag for every renderer, including those outside the watched
            // list, so that list can no longer be relied on to hold all the ones still seen.
            watchedValid = false;
        }
        if (!seen) continue;
        const Material* material = r.DisplayedMaterial(0);
        bool unlit = material && material->unlit;
        // The previous renderer's batch is tried first, so a run of equal meshes costs no search.
        // Meshes A, A, B, A get batches 0, 0, 1, 0: the last A misses the shortcut and finds batch
        // 0 by the search. A missing material counts as lit.
        if (lastKey < 0 || keys[lastKey].mesh != mesh || keys[lastKey].unlit != unlit) {
            lastKey = -1;
            for (int k = 0; k < static_cast<int>(keys.size()); ++k)
                if (keys[k].mesh == mesh && keys[k].unlit == unlit) lastKey = k;
            if (lastKey < 0) {
                lastKey = static_cast<int>(keys.size());
                keys.push_back({mesh, unlit});
            }
        }
        pending.push_back({lastKey, i});
    }

    // Group instances by batch, keeping the renderers' order inside each batch.
    list.batches.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) list.batches[k] = {keys[k].mesh, keys[k].unlit, 0, 0};
    for (const Pending& p : pending) ++list.batches[p.batch].count;
    int offset = 0;
    fill.assign(keys.size(), 0);
    // Running sum of the counts. For batches 0, 0, 1, 0 the counts are 3 and 1, so the first batch
    // starts at 0 and the second at 3. fill begins at the same offsets and moves on as instances
    // are written, giving A, A, A, B.
    for (std::size_t k = 0; k < keys.size(); ++k) {
        list.batches[k].first = offset;
        fill[k] = offset;
        offset += list.batches[k].count;
        list.triangles += list.batches[k].count * keys[k].mesh->TriangleCount();
    }
    list.instances.resize(pending.size());
    for (const Pending& p : pending) {
        Renderer& r = *renderers.Items()[p.renderer];
        const Material* m = r.DisplayedMaterial(0);
        if (!m) m = &DefaultMaterial();
        InstanceData& d = list.instances[fill[p.batch]++];
        d.model = r.GetTransform().LocalToWorld();
        d.color = ToVec(m->color);
        d.shadowColor = ToVec(m->shadowColor);
        d.rimColor = ToVec(m->rimColor);
    }

    // Must come last: callbacks may switch renderers on or off, and the positions stored in
    // pending hold only while the renderer list is unchanged.
    if (notifyVisibility) NotifyVisibility();
    return list;
}

void RenderSystem::NotifyVisibility() {
    becameInvisible.insert(becameInvisible.end(), leftWhileVisible.begin(), leftWhileVisible.end());
    // Emptied before any callback runs, so a renderer switched off by a callback is queued for the
    // next pass instead of being lost.
    leftWhileVisible.clear();
    auto notify = [](const std::vector<ObjectId>& ids, bool visible) {
        for (ObjectId id : ids) {
            auto* r = As<Renderer>(Object::Resolve(id));
            // Looked up by id each time because an earlier callback in the same loop may have
            // destroyed this renderer or its object.
            if (!r || r->IsDestroying() || r->GetGameObject().IsDestroying()) continue;
            GameObject& go = r->GetGameObject();
            // Index loop: a callback may add components.
            for (std::size_t c = 0; c < go.Components().size(); ++c) {
                Component* comp = go.Components()[c].get();
                if (visible)
                    comp->OnBecameVisible();
                else
                    comp->OnBecameInvisible();
            }
        }
    };
    notify(becameVisible, true);
    notify(becameInvisible, false);
}

void RenderSystem::UpdateVisibility(const ViewSetup& view) {
    becameVisible.clear();
    becameInvisible.clear();
    lastViewValid = view.valid;
    Frustum frustum(view.sightProjection * view.view);
    // Headless with nobody watching, only what a component is told of can change what happens.
    if (!gpu && engine.Config().outcomeOnly) {
        // Renderers outside the watched list are not tested and keep their flag, which is false
        // for them once the list is up to date.
        CullWatched(view, frustum);
    } else {
        watchedValid = false;
        for (Renderer* r : renderers.Items()) {
            bool seen = view.valid && view.cullingMask.Contains(r->GetGameObject().Layer()) &&
                        r->SeenBy(frustum, r->CurrentMesh());
            if (seen != r->visible) (seen ? becameVisible : becameInvisible).push_back(r->Id());
            r->visible = seen;
        }
    }
    NotifyVisibility();
}

void RenderSystem::CullWatched(const ViewSetup& view, const Frustum& frustum) {
    // Culled: every renderer told of visibility, and one still seen from before until it is not.
    if (!watchedValid || watchedEpoch != engine.VisibilityListenersEpoch()) {
        watched.DetachAll();
        for (Renderer* r : renderers.Items())
            if (r->visible || ToldOfVisibility(r->GetGameObject())) watched.Add(*r);
        watchedEpoch = engine.VisibilityListenersEpoch();
        watchedValid = true;
    }
    // Changes are collected first and applied after the loop, since removing from the watched list
    // while walking it would disturb the walk.
    changes.clear();
    for (Renderer* r : watched.Items()) {
        bool seen = view.valid && view.cullingMask.Contains(r->GetGameObject().Layer()) &&
                    r->SeenBy(frustum, r->CurrentMesh());
        if (seen != r->visible) changes.push_back({r->drawIndex, seen, r->Id()});
        r->visible = seen;
    }
    // Told in the order of the whole list, as when every renderer is culled.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.slot < b.slot; });
    for (const Change& change : changes) {
        (change.seen ? becameVisible : becameInvisible).push_back(change.id);
        // Left unseen and told of nothing: no longer culled (it stays unseen).
        if (change.seen) continue;
        // The slot is still right here: nothing has touched the renderer list since it was
        // recorded, as callbacks run only after this method returns.
        Renderer* r = renderers.Items()[static_cast<std::size_t>(change.slot)];
        if (!ToldOfVisibility(r->GetGameObject())) watched.Remove(*r);
    }
}

// Both parts are built in locals and handed to the members only once both have initialised. On
// failure gpu stays null and the headless visibility pass carries on.
bool RenderSystem::AttachGpu() {
    if (gpu) return true;
    auto created = std::make_unique<GlesRenderer>();
    if (!created->Init()) return false;
    auto createdEffects = std::make_unique<GlesEffects>();
    if (!createdEffects->Init()) return false;
    gpu = std::move(created);
    effects = std::move(createdEffects);
    canvas = std::make_unique<CanvasRenderer>(*gpu, effects.get());
    canvas->SetTextureLookup([this](const RenderTexture* texture) { return TextureOf(texture); });
    if (!renderHook)
        renderHook = engine.AddHook(EngineStage::Render, HookOrder::Draw, [this] {
            Render(engine.ScreenData().width, engine.ScreenData().height);
        });
    return true;
}

// The draw hook goes first so no frame can start on half-destroyed parts. The canvas was built on
// the renderer and the effects, so it goes before them. With gpu null, the visibility hook takes
// over again.
void RenderSystem::DetachGpu() {
    renderHook.Reset();
    worldTarget.reset();
    canvas.reset();
    targets.clear();
    effects.reset();
    gpu.reset();
}

void RenderSystem::Render(int width, int height) {
    if (!gpu) return;
    lastWidth = width;
    lastHeight = height;
    stats = {};
    RenderTextureCameras();
    ViewSetup view = ResolveView(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    const DrawList& drawn = BuildDrawList(view, true);
    // The world at the render scale, the interface over it at the screen's own resolution.
    const bool throughTarget = scaled && BindWorldTarget(width, height);
    worldWidth = throughTarget ? worldTarget->Width() : width;
    worldHeight = throughTarget ? worldTarget->Height() : height;
    gpu->DrawWorld(drawn, worldWidth, worldHeight, stats);
    stats.instances = static_cast<int>(drawn.instances.size());
    stats.culled = drawn.culled;
    stats.batches = static_cast<int>(drawn.batches.size());
    DrawShadows(drawn, worldWidth, worldHeight);
    DrawParticles(drawn.view, worldWidth, worldHeight);
    canvas->DrawWorld(engine, drawn.view, worldWidth, worldHeight, stats);
    // The world must be resolved and its target unbound before its texture is stretched over the
    // screen. The screen canvas is drawn afterwards, so it is not scaled with the world.
    if (throughTarget) {
        worldTarget->Resolve();
        GlesRenderTarget::Unbind();
        gpu->DrawScreenTexture(worldTarget->Texture(), width, height);
        ++stats.drawCalls;
    }
    canvas->Draw(engine, width, height, stats);
}

void RenderSystem::SetRenderScale(float scale) {
    scaled = true;
    if (scale < 0)
        renderScale.Adapt();
    else
        renderScale.Fix(scale);
    // Forgets the previous frame's time, so the gap before this call is not fed to the adaptive
    // scale as one long frame.
    lastFrameRealtime = -1;
}

bool RenderSystem::BindWorldTarget(int width, int height) {
    // The time between two drawn frames, as the backend measured it, steers an adaptive scale.
    const double now = engine.TimeData().realtime;
    if (lastFrameRealtime >= 0 && renderScale.Frame(static_cast<float>(now - lastFrameRealtime)))
        Log::Debug("Renderer: render scale {:.2f}", renderScale.Scale());
    lastFrameRealtime = now;
    // Rounded to the nearest pixel and kept at 1 or more: a width of 1280 at scale 0.7 gives 896,
    // and a tiny scale cannot ask for an empty buffer.
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * renderScale.Scale())));
    const int h =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * renderScale.Scale())));
    const int samples = renderScale.Multisampled() ? 4 : 0;
    if (!worldTarget) worldTarget = std::make_unique<GlesRenderTarget>();
    // Compares the samples asked for, not those obtained. After falling back to a buffer without
    // multisampling, the sizes and the request still match, so the failed allocation is not tried
    // again each frame.
    if (worldTarget->Width() != w || worldTarget->Height() != h || worldSamples != samples) {
        worldSamples = samples;
        if (!worldTarget->Resize(w, h, 24, samples) && (samples == 0 || !worldTarget->Resize(w, h, 24, 0))) {
            Log::Warning("Renderer: no buffer for the world at {}x{}; drawing it at full resolution", w, h);
            // Stops further attempts on later frames; only another SetRenderScale call turns the
            // buffer back on.
            scaled = false;
            worldTarget.reset();
            return false;
        }
    }
    worldTarget->Bind();
    return true;
}

void RenderSystem::DrawShadows(const DrawList& drawn, int width, int height) {
    shadowBatcher.Build(drawn);
    const std::vector<ShadowInstance>& shadows = shadowBatcher.Instances();
    if (shadows.empty()) return;
    effects->BeginTransparent(width, height);
    effects->DrawShadows(drawn.view.projection * drawn.view.view, shadows.data(),
                         static_cast<int>(shadows.size()), shadowColor);
    effects->EndTransparent();
    ++stats.drawCalls;
    // Each shadow is counted as a quad of two triangles: 50 shadows add 100 triangles but a single
    // draw call.
    stats.triangles += 2 * static_cast<int>(shadows.size());
    stats.shadows = static_cast<int>(shadows.size());
}

void RenderSystem::DrawParticles(const ViewSetup& view, int width, int height) {
    particleBatcher.Build(engine, view);
    if (particleBatcher.Batches().empty()) return;
    const Mat4& v = view.view;
    // glm indexes by column first, so these pick the first two rows of the view rotation: the
    // camera's right and up axes in world space, which the particle draw is given for its
    // orientation. An identity view gives (1, 0, 0) and (0, 1, 0).
    Vec3 right(v[0][0], v[1][0], v[2][0]);
    Vec3 up(v[0][1], v[1][1], v[2][1]);
    Mat4 viewProj = view.projection * v;
    effects->BeginTransparent(width, height);
    for (const ParticleBatch& b : particleBatcher.Batches()) {
        effects->DrawParticles(viewProj, right, up, particleBatcher.Instances().data() + b.first, b.count,
                               b.blend, b.shape);
        ++stats.drawCalls;
        stats.triangles += 2 * b.count;
    }
    stats.particles = static_cast<int>(particleBatcher.Instances().size());
    effects->EndTransparent();
}

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba) {
    // Fails before the first drawn frame and after the GPU is detached, leaving the caller's
    // width, height and pixels untouched.
    if (!gpu || lastWidth <= 0 || lastHeight <= 0) return false;
    width = lastWidth;
    height = lastHeight;
    gpu->ReadPixels(width, height, rgba);
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    if (!ReadPixels(w, h, pixels)) {
        Log::Error("Screenshot: nothing was drawn, cannot write '{}'", path);
        return false;
    }
    return WritePng(path, w, h, pixels);
}

} // namespace Platform
