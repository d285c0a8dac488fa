#include "platform/render/TrackMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Mesh.h"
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

void TrackMesh::LateUpdate() {
    Spline* s = spline.Get();
    if (!s) return;
    if (s->Length() != builtLength || s->PointCount() != builtPoints) Rebuild();
}

void TrackMesh::Rebuild() {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    Spline* s = spline.Get();
    if (!renderer || !s) {
        if (!warned)
            Log::Warning("TrackMesh on '{}': needs a spline and a MeshRenderer", GetGameObject().Name());
        warned = true;
        if (renderer) renderer->SetMesh(Mesh::Strip({}, width));
        return;
    }
    builtLength = s->Length();
    builtPoints = s->PointCount();
    if (!std::isfinite(builtLength)) {
        // Points so far apart that their distance overflows: no strip can be cut along them.
        if (!warnedLength)
            Log::Error("TrackMesh on '{}': the track's length is not finite; no track drawn",
                       GetGameObject().Name());
        warnedLength = true;
        renderer->SetMesh(Mesh::Strip({}, width));
        return;
    }
    float spacing = std::max(step, 0.01f);
    int count = std::clamp(static_cast<int>(std::ceil(builtLength / spacing)) + 1, 2, maxSamples);
    std::vector<Mesh::StripSample> samples;
    samples.reserve(static_cast<std::size_t>(count));
    const Transform& from = s->GetTransform();
    const Transform& to = GetTransform();
    Vec3 lastForward = Axis::forward;
    for (int i = 0; i < count; ++i) {
        float d = builtLength * static_cast<float>(i) / static_cast<float>(count - 1);
        Vec3 p, tangent;
        s->Evaluate(s->DistanceToParameter(d), p, tangent);
        Vec3 worldP = from.TransformPoint(p);
        Vec3 forward =
            Math::SafeNormalize(to.InverseTransformDirection(from.TransformDirection(tangent)), lastForward);
        lastForward = forward;
        Vec3 right = Math::SafeNormalize(glm::cross(Axis::up, forward), Axis::right);
        samples.push_back({to.InverseTransformPoint(worldP), right});
    }
    renderer->SetMesh(Mesh::Strip(samples, width, thickness));
}

} // namespace Platform
