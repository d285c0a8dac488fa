#pragma once

#include <vector>

#include "platform/engine/BackIndexedList.h"
#include "platform/engine/Math.h"
#include "platform/render/GlesEffects.h"

namespace Platform {

class BlobShadow;
class TrackMesh;
struct DrawList;

/// Keeps the enabled blob shadows and the surfaces they lie on (the enabled tracks), and gathers
/// the shadows a view sees into one list of quads on the ground, drawn with one instanced call.
/// No GPU needed to build; the render system builds it only for frames it draws. The buffers are
/// reused, so a warm frame allocates nothing.
class ShadowBatcher {
public:
    ShadowBatcher();
    ~ShadowBatcher();
    ShadowBatcher(const ShadowBatcher&) = delete;
    ShadowBatcher& operator=(const ShadowBatcher&) = delete;

    void Add(BlobShadow& shadow);
    void Remove(BlobShadow& shadow);
    void AddSurface(TrackMesh& track);
    void RemoveSurface(TrackMesh& track);
    int CasterCount() const { return casters.Count(); }

    /// Rebuilds the quads for the view of `list` (nothing when it is not valid): the shadows whose
    /// disc the camera may see, each faded by the list's fog as the world is.
    void Build(const DrawList& list);
    const std::vector<ShadowInstance>& Instances() const { return instances; }

    /// How far above the ground a quad lies, so that it never fights the surface for depth.
    static constexpr float lift = 0.03f;
    /// How far below the ground an object may be and still cast (a foot sunk into a slope).
    static constexpr float sink = 0.5f;

private:
    BackIndexedList<BlobShadow> casters;
    BackIndexedList<TrackMesh> surfaces;
    /// Changes whenever the surfaces do, so a remembered slot is never read for another track.
    unsigned surfaceStamp = 1;
    struct SurfaceFrame {
        Mat4 toWorld{1};
        Mat4 toLocal{1};
    };
    std::vector<SurfaceFrame> frames;
    std::vector<ShadowInstance> instances;
    /// The ground under `feet`: a track's surface when one is under it, else none (false).
    bool GroundUnder(BlobShadow& shadow, const Vec3& feet, Vec3& point, Vec3& normal);
};

} // namespace Platform
