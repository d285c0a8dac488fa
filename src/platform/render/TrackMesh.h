#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {

class Spline;
class MeshRenderer;

/// Gives this object's MeshRenderer a track: a flat strip `width` wide along a spline, with side
/// walls `thickness` deep, sampled every `step` world units. The strip follows the spline's
/// shape as it is when the component starts and again whenever the spline's length or point count
/// changes. Without a spline (or a renderer) it logs one warning and draws nothing.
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
    /// Builds the strip now from the spline's current shape.
    void Rebuild();

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("spline", spline);
        v("width", width);
        v("thickness", thickness);
        v("step", step);
    }

private:
    float builtLength = -1;
    int builtPoints = -1;
    bool warned = false;
    bool warnedLength = false;
};

} // namespace Platform
