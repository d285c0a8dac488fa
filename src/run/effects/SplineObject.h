#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/spline/Spline.h"

namespace Gravik::Levels::LevelSceneDefaults {

/// Keeps a decoration at the same place relative to the track when the track is edited: record
/// the place with RepositionateInitialize, put it back on the changed track with
/// RepositionateReplace. Editing tools; the game never calls them.
class SplineObject final : public Platform::Behaviour {
    GRAVIK_OBJECT(SplineObject, Platform::Behaviour)

public:
    Platform::Spline* Spline() const { return spline.Get(); }
    float SplineTF() const { return splineTF; }
    float SplineDistance() const { return splineDistance; }
    float SplineRight() const { return splineRight; }
    float SplineUp() const { return splineUp; }

    /// Remembers `track` and the object's place along it: distance, signed horizontal offset
    /// (positive to the track's right) and height; turns the object's `splineForward` axis along
    /// the track. Nothing (one warning) for an empty track.
    void RepositionateInitialize(Platform::Spline* track);
    /// Remembers `track` and puts the object back at the recorded distance, offset and height on
    /// it, `splineForward` along the track. Nothing (one warning) for an empty track.
    void RepositionateReplace(Platform::Spline* track);

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("splineForward", splineForward);
        v("spline", spline);
        v("splineTF", splineTF);
        v("splineDistance", splineDistance);
        v("splineRight", splineRight);
        v("splineUp", splineUp);
    }

    Platform::Vec3 splineForward{0, 0, 1};
    Platform::Ref<Platform::Spline> spline;
    float splineTF = 0;
    float splineDistance = 0;
    float splineRight = 0;
    float splineUp = 0;

private:
    // The rotation that turns the object's `splineForward` axis onto `tangent`, keeping world up.
    Platform::Quat AlongTrack(const Platform::Vec3& tangent) const;
};

} // namespace Gravik::Levels::LevelSceneDefaults
