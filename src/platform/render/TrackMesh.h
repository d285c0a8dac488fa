#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Mesh.h"

namespace Platform {

class Spline;
class MeshRenderer;

/// Gives this object's MeshRenderer a track: a flat strip `width` wide along a spline, with side
/// walls `thickness` deep, sampled every `step` world units. The strip follows the spline's
/// shape as it is when the component starts and again whenever the spline's length or point count
/// changes. Without a spline (or a renderer) it logs one warning and draws nothing.
///
/// While enabled it is one of the surfaces blob shadows lie on (see BlobShadow).
class TrackMesh : public Behaviour {
    GRAVIK_OBJECT(TrackMesh, Behaviour)

public:
    TrackMesh() = default;

    Ref<Spline> spline;
    float width = 6;
    float thickness = 0.4f;
    float step = 0.5f;

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~TrackMesh() override;
    /// Builds the strip now from the spline's current shape.
    void Rebuild();

    /// Where the strip's top lies under `local` (a point in this object's space, looked at from
    /// above): `point` on the surface and its unit `normal`, both in this object's space. True
    /// when the point is over the strip (within half the width of the centre line, not past
    /// either end); false, leaving the outputs alone, otherwise or before the strip is built.
    /// `sample` carries the nearest sample from one call to the next (any value, -1 at first): a
    /// point that moved a little is found by a few steps from it, one that jumped by a coarse
    /// search of the whole strip.
    bool SurfaceUnder(const Vec3& local, int& sample, Vec3& point, Vec3& normal) const;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("spline", spline);
        v("width", width);
        v("thickness", thickness);
        v("step", step);
    }

private:
    friend class ShadowBatcher;
    int shadowIndex = -1; ///< slot in the shadow batcher's surfaces while enabled
    /// The centre line and across-direction the strip was last built from, in this object's space.
    std::vector<Mesh::StripSample> surface;
    float surfaceHalfWidth = 0;
    /// The squared distance across the ground (x and z) from sample `i` to `local`.
    float GroundDistance2(int i, const Vec3& local) const;
    float builtLength = -1;
    int builtPoints = -1;
    bool warned = false;
    bool warnedLength = false;
};

} // namespace Platform
