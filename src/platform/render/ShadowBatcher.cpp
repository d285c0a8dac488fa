/*
 * Turns the registered blob shadows into quads lying on the tracks, ready for one instanced draw.
 * Build stores every track's matrices by slot, then takes each shadow through culling, the ground
 * search, fading by height and fog, and finally the instance list. GroundUnder reads those stored
 * matrices, so it relies on Build having filled them for the current surfaces. Each shadow carries
 * the slot and sample it last stood on, and surfaceStamp tells whether that memory still fits the
 * surface list.
 */
#include "platform/render/ShadowBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrackMesh.h"

namespace Platform {

ShadowBatcher::ShadowBatcher() : casters(&BlobShadow::shadowIndex), surfaces(&TrackMesh::shadowIndex) {}

ShadowBatcher::~ShadowBatcher() {
    casters.DetachAll();
    surfaces.DetachAll();
}

void ShadowBatcher::Add(BlobShadow& shadow) {
    casters.Add(shadow);
}

void ShadowBatcher::Remove(BlobShadow& shadow) {
    casters.Remove(shadow);
}

// A repeated add returns before the stamp moves, so the ground remembered by the shadows stays
// usable.
void ShadowBatcher::AddSurface(TrackMesh& track) {
    if (track.shadowIndex >= 0) return;
    surfaces.Add(track);
    ++surfaceStamp;
}

// Safe to repeat: TrackMesh calls this from OnDisable and may call it again from its destructor.
void ShadowBatcher::RemoveSurface(TrackMesh& track) {
    if (!surfaces.Holds(track)) return;
    surfaces.Remove(track);
    ++surfaceStamp;
}

// Tries the remembered track first and searches the rest when that fails. The outputs are written
// only on a hit, so after a false return the caller's starting values still stand.
bool ShadowBatcher::GroundUnder(BlobShadow& shadow, const Vec3& feet, Vec3& point, Vec3& normal) {
    auto over = [&](int slot) {
        const SurfaceFrame& f = frames[static_cast<std::size_t>(slot)];
        Vec3 p, n;
        int& sample = shadow.surfaceSample;
        if (!surfaces.Items()[static_cast<std::size_t>(slot)]->SurfaceUnder(Vec3(f.toLocal * Vec4(feet, 1)),
                                                                            sample, p, n))
            return false;
        point = Vec3(f.toWorld * Vec4(p, 1));
        normal = Math::SafeNormalize(Vec3(f.toWorld * Vec4(n, 0)), Axis::up);
        return true;
    };
    // The stamp has to match before the slot is used, since a changed surface list may hold
    // another track there.
    const int count = static_cast<int>(surfaces.Items().size());
    if (shadow.surfaceStamp == surfaceStamp && shadow.surfaceSlot >= 0 && shadow.surfaceSlot < count &&
        over(shadow.surfaceSlot))
        return true;
    // Not over the track it stood on last (or never seen): any track under it, the nearest by
    // height when two cross.
    int best = -1;
    float bestHeight = 0;
    Vec3 bestPoint, bestNormal;
    for (int s = 0; s < count; ++s) {
        if (s == shadow.surfaceSlot && shadow.surfaceStamp == surfaceStamp) continue;
        // A sample index belongs to one track, so each candidate starts with a full search instead
        // of another track's hint.
        shadow.surfaceSample = -1;
        if (!over(s)) continue;
        // The distance is taken along the surface normal, and its absolute value lets a track
        // slightly above the feet compete with one below.
        const float height = std::abs(glm::dot(feet - point, normal));
        if (best < 0 || height < bestHeight) {
            best = s;
            bestHeight = height;
            bestPoint = point;
            bestNormal = normal;
        }
    }
    shadow.surfaceStamp = surfaceStamp;
    shadow.surfaceSlot = best;
    // The loop left the sample of the last track tried. Clearing it makes the closing call search
    // the winner afresh and store the right index.
    shadow.surfaceSample = -1;
    if (best < 0) return false;
    point = bestPoint;
    normal = bestNormal;
    // Remember where on it, for the short walk of the next frame.
    over(best);
    return true;
}

void ShadowBatcher::Build(const DrawList& list) {
    instances.clear();
    const ViewSetup& view = list.view;
    if (!view.valid || casters.Count() == 0) return;
    // Slot s here must be slot s in the surface list, because GroundUnder indexes both with the
    // same number.
    frames.resize(surfaces.Items().size());
    for (std::size_t s = 0; s < frames.size(); ++s) {
        const Transform& t = surfaces.Items()[s]->GetTransform();
        frames[s] = {t.LocalToWorld(), t.WorldToLocal()};
    }
    Frustum frustum(view.projection * view.view);
    for (BlobShadow* shadow : casters.Items()) {
        if (!shadow || !view.cullingMask.Contains(shadow->GetGameObject().Layer())) continue;
        const Transform& t = shadow->GetTransform();
        const Vec3 feet = t.Position();
        const Vec3 scale = t.LossyScale();
        const float radius = shadow->radius * std::max(std::abs(scale.x), std::abs(scale.z));
        // The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
        if (!(radius > 0) || !(shadow->opacity > 0)) continue;
        // Far out of view: no need to look for the ground.
        if (!frustum.Sees(feet, radius + 1.0f)) continue;
        // With no track below, these values remain: the height comes out as 0 and the shadow lies
        // flat at the object's own position, unfaded by height.
        Vec3 ground = feet, up = Axis::up;
        GroundUnder(*shadow, feet, ground, up);
        const float height = glm::dot(feet - ground, up);
        if (height < -sink) continue;
        // With fadeHeight 2 and the object 1 above the ground, risen is 0.5: an opacity of 0.8
        // drops to 0.4 and the disc shrinks to 0.825 of its radius. A fadeHeight of 0 or less
        // turns both effects off.
        const float risen =
            shadow->fadeHeight > 0 ? std::clamp(height / shadow->fadeHeight, 0.0f, 1.0f) : 0.0f;
        float alpha = std::min(shadow->opacity, 1.0f) * (1 - risen);
        const float size = radius * (1 - 0.35f * risen);
        const Vec3 center = ground + up * lift;
        if (!frustum.Sees(center, size)) continue;
        if (list.fog) {
            // The world's fog, as its shader works it out, so a far shadow fades with the track.
            const float d = glm::length(view.position - center);
            float f = 1;
            // Linear fog from 20 to 100 leaves a shadow 60 away with a factor of 0.5. The small
            // floor on the divisor covers an end equal to or before the start.
            if (list.fogMode == 1)
                f = std::clamp((list.fogEnd - d) / std::max(list.fogEnd - list.fogStart, 1e-4f), 0.0f, 1.0f);
            else if (list.fogMode == 2)
                f = std::exp(-list.fogDensity * d);
            else
                f = std::exp(-(list.fogDensity * d) * (list.fogDensity * d));
            alpha *= f;
        }
        if (alpha < 1.0f / 255.0f) continue;
        // Two axes across the ground: any pair does for a round disc.
        const Vec3 across = Math::SafeNormalize(glm::cross(up, Axis::forward), Axis::right) * size;
        // Since across is perpendicular to the unit normal, this axis has the same length and the
        // disc stays round.
        const Vec3 along = glm::cross(across, up);
        instances.push_back({Vec4(center, alpha), Vec4(across, 0), Vec4(along, 0)});
    }
}

} // namespace Platform
