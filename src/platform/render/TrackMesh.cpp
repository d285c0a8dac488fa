/*
 * Cuts a strip mesh along a spline and answers where that strip lies under a point. Rebuild
 * samples the spline evenly by distance, hands the samples to the MeshRenderer and keeps them in
 * surface, so SurfaceUnder works on the same centre line that is drawn. LateUpdate compares the
 * spline with the length and point count of the last build to decide when to cut again. Enabling
 * and disabling add the track to and take it from the shadow batcher's surfaces.
 */
#include "platform/render/TrackMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/spline/Spline.h"

namespace Platform {

GRAVIK_REGISTER(TrackMesh)

namespace {
constexpr int maxSamples = 20000;
}

void TrackMesh::Start() {
    Rebuild();
}

void TrackMesh::OnEnable() {
    Engine::Current().Get<RenderSystem>().Shadows().AddSurface(*this);
}

// The engine or its render system may already be gone during shutdown, so both are looked up in
// the forms that can yield null.
void TrackMesh::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Shadows().RemoveSurface(*this);
}

TrackMesh::~TrackMesh() {
    if (shadowIndex < 0) return;
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Shadows().RemoveSurface(*this);
}

float TrackMesh::GroundDistance2(int i, const Vec3& local) const {
    const Vec3& c = surface[static_cast<std::size_t>(i)].center;
    const float dx = c.x - local.x, dz = c.z - local.z;
    return dx * dx + dz * dz;
}

// Finds the nearest sample on the ground plane, then projects the point onto the segment beside
// it. Height plays no part in the search, so a point far above the strip still counts as over it.
bool TrackMesh::SurfaceUnder(const Vec3& local, int& sample, Vec3& point, Vec3& normal) const {
    const int n = static_cast<int>(surface.size());
    if (n < 2) return false;
    // Steps along the strip while the distance shrinks and stops at the first local minimum. On a
    // winding track that may be the wrong bend, which is why the start must be close.
    auto walk = [&](int from) {
        int i = std::clamp(from, 0, n - 1);
        float d = GroundDistance2(i, local);
        for (float next = 0; i + 1 < n && (next = GroundDistance2(i + 1, local)) < d; ++i) d = next;
        for (float next = 0; i > 0 && (next = GroundDistance2(i - 1, local)) < d; --i) d = next;
        return i;
    };
    auto coarse = [&] {
        // Tries about 64 evenly spread samples and refines the best one. With 1000 samples the
        // stride is 15, so 67 are tried before the walk; below 128 every sample is tried.
        const int stride = std::max(1, n / 64);
        int best = 0;
        float bestD = GroundDistance2(0, local);
        for (int i = stride; i < n; i += stride)
            if (float d = GroundDistance2(i, local); d < bestD) {
                bestD = d;
                best = i;
            }
        return walk(best);
    };
    auto project = [&](int i, Vec3& p, Vec3& up) {
        // The segment to the nearer neighbour, in the track's own direction.
        int a = i, b = i + 1;
        // The first sample has no segment before it and the last none after it, so both ends are
        // forced onto the one they have.
        if (i + 1 >= n || (i > 0 && GroundDistance2(i - 1, local) < GroundDistance2(i + 1, local))) {
            a = i - 1;
            b = i;
        }
        const Mesh::StripSample& sa = surface[static_cast<std::size_t>(a)];
        const Mesh::StripSample& sb = surface[static_cast<std::size_t>(b)];
        const Vec2 along(sb.center.x - sa.center.x, sb.center.z - sa.center.z);
        const float length2 = glm::dot(along, along);
        const float t = length2 > 0
                            ? glm::dot(Vec2(local.x - sa.center.x, local.z - sa.center.z), along) / length2
                            : 0.0f;
        // Past either end of the strip by more than a hair: not over it.
        const float past = t < 0 ? -t : t > 1 ? t - 1 : 0;
        // The overshoot is turned into world-sized units of this object's space: on a 0.5 long
        // segment, t = 1.08 is 0.04 past and is clamped to the end, while t = -0.2 is 0.1 past and
        // is refused.
        if (past * std::sqrt(length2) > 0.05f) return false;
        const float tc = std::clamp(t, 0.0f, 1.0f);
        const Vec3 center = glm::mix(sa.center, sb.center, tc);
        const Vec3 right = Math::SafeNormalize(glm::mix(sa.right, sb.right, tc), sa.right);
        const float across = (local.x - center.x) * right.x + (local.z - center.z) * right.z;
        if (std::abs(across) > surfaceHalfWidth) return false;
        p = center + right * across;
        // Forward crossed with right, matching how Rebuild derives right from up and forward,
        // gives a normal on the upper side that tilts with the slope.
        up = Math::SafeNormalize(glm::cross(sb.center - sa.center, right), Axis::up);
        return true;
    };
    const bool hinted = sample >= 0 && sample < n;
    int found = hinted ? walk(sample) : coarse();
    Vec3 p, up;
    bool over = project(found, p, up);
    // A point that jumped (a pooled object reused elsewhere) may leave the walk in a bend it is
    // not over: look again over the whole strip.
    if (!over && hinted) {
        found = coarse();
        over = project(found, p, up);
    }
    // Stored even on a miss, so the next call can start from the nearest sample found.
    sample = found;
    if (!over) return false;
    point = p;
    normal = up;
    return true;
}

void TrackMesh::LateUpdate() {
    Spline* s = spline.Get();
    if (!s) return;
    if (s->Length() != builtLength || s->PointCount() != builtPoints) Rebuild();
}

void TrackMesh::Rebuild() {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    Spline* s = spline.Get();
    if (!renderer || !s) {
        // A track not yet built keeps its old builtLength here, so LateUpdate tries again each
        // frame while a spline is set; the flag keeps that to one warning.
        if (!warned)
            Log::Warning("TrackMesh on '{}': needs a spline and a MeshRenderer", GetGameObject().Name());
        warned = true;
        // An empty strip rather than null, because SetMesh(null) would bring back the renderer's
        // primitive.
        if (renderer) renderer->SetMesh(Mesh::Strip({}, width));
        surface.clear();
        return;
    }
    // Recorded before the finite check, so an infinite length compares equal on the next frame and
    // is not rebuilt again.
    builtLength = s->Length();
    builtPoints = s->PointCount();
    if (!std::isfinite(builtLength)) {
        // Points so far apart that their distance overflows: no strip can be cut along them.
        if (!warnedLength)
            Log::Error("TrackMesh on '{}': the track's length is not finite; no track drawn",
                       GetGameObject().Name());
        warnedLength = true;
        renderer->SetMesh(Mesh::Strip({}, width));
        surface.clear();
        return;
    }
    float spacing = std::max(step, 0.01f);
    // The step is rounded down to fit the length: 10.2 units at step 0.5 give 22 samples about
    // 0.486 apart. Two is the least that forms a segment.
    int count = std::clamp(static_cast<int>(std::ceil(builtLength / spacing)) + 1, 2, maxSamples);
    std::vector<Mesh::StripSample> samples;
    samples.reserve(static_cast<std::size_t>(count));
    const Transform& from = s->GetTransform();
    const Transform& to = GetTransform();
    // Stands in when a tangent has no length, so a degenerate spot keeps the direction of the
    // sample before it.
    Vec3 lastForward = Axis::forward;
    for (int i = 0; i < count; ++i) {
        float d = builtLength * static_cast<float>(i) / static_cast<float>(count - 1);
        Vec3 p, tangent;
        // Going through distance spaces the samples evenly along the curve, whatever the spacing
        // of the spline's points.
        s->Evaluate(s->DistanceToParameter(d), p, tangent);
        Vec3 worldP = from.TransformPoint(p);
        Vec3 forward =
            Math::SafeNormalize(to.InverseTransformDirection(from.TransformDirection(tangent)), lastForward);
        lastForward = forward;
        Vec3 right = Math::SafeNormalize(glm::cross(Axis::up, forward), Axis::right);
        samples.push_back({to.InverseTransformPoint(worldP), right});
    }
    // The mesh must be made first, since the next line moves the samples away.
    renderer->SetMesh(Mesh::Strip(samples, width, thickness));
    surface = std::move(samples);
    // Fixed at build time, so a later change of width does not affect ground queries until the
    // strip is cut again.
    surfaceHalfWidth = width * 0.5f;
}

} // namespace Platform
