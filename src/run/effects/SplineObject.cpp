/*
 * Records an object's place beside a spline as a distance along it, a height and a signed sideways
 * offset, then rebuilds the pose from those numbers. RepositionateInitialize has to run first,
 * because RepositionateReplace reads the values it stored. Both work out the same world-space
 * point, tangent and rotation, so an unchanged track gives matching axes each way.
 */
#include "run/effects/SplineObject.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Gravik::Levels::LevelSceneDefaults {

GRAVIK_REGISTER(SplineObject)

using Platform::Log;
using Platform::Quat;
using Platform::Vec3;
namespace Math = Platform::Math;

namespace {
const Vec3 worldUp{0, 1, 0};
const Vec3 worldForward{0, 0, 1};

// The tangent turned 90 degrees about world up: the track's right in the horizontal plane.
Vec3 RightOf(const Vec3& tangent) {
    // Forward (0, 0, 1) gives right (1, 0, 0). A vertical tangent has no horizontal part, so world
    // x stands in.
    return Math::SafeNormalize(Vec3(tangent.z, 0, -tangent.x), Vec3(1, 0, 0));
}
} // namespace

Quat SplineObject::AlongTrack(const Vec3& tangent) const {
    // The object's own axis `splineForward` is the one kept along the track.
    Quat toTrack = Math::LookRotation(tangent, worldUp);
    Quat axisToForward = Math::LookRotation(Math::SafeNormalize(splineForward, worldForward), worldUp);
    // The right-hand factor applies first: it undoes the axis's own heading, then `toTrack` turns
    // the result along the tangent.
    return Math::SafeNormalize(toTrack * glm::inverse(axisToForward));
}

void SplineObject::RepositionateInitialize(Platform::Spline* track) {
    if (!track) {
        Log::Warning("SplineObject {}: no track to record the place on", GetGameObject().Name());
        return;
    }
    spline = track;
    Platform::Transform& frame = track->GetTransform();
    Platform::Transform& self = GetTransform();
    // The spline is queried in its own local space, so the position goes in through the inverse
    // transform and the results come back out through the forward one.
    splineTF = track->NearestParameter(frame.InverseTransformPoint(self.Position()));
    splineDistance = track->ParameterToDistance(splineTF);
    Vec3 local, localTangent;
    track->Evaluate(splineTF, local, localTangent);
    Vec3 point = frame.TransformPoint(local);
    Vec3 tangent = Math::SafeNormalize(frame.TransformDirection(localTangent), worldForward);
    self.SetRotation(AlongTrack(tangent));
    Vec3 d = self.Position() - point;
    splineUp = d.y;
    Vec3 horizontal(d.x, 0, d.z);
    float length = glm::length(horizontal);
    // The dot product only picks the sign. With tangent (0, 0, 1), an offset of (-3, 2, 0) is
    // stored as up 2 and right -3.
    splineRight = glm::dot(horizontal, RightOf(tangent)) < 0 ? -length : length;
}

void SplineObject::RepositionateReplace(Platform::Spline* track) {
    if (!track) {
        Log::Warning("SplineObject {}: no track to put the object back on", GetGameObject().Name());
        return;
    }
    spline = track;
    Platform::Transform& frame = track->GetTransform();
    // The parameter is derived again from the distance, since an old parameter may name another
    // spot on an edited curve.
    splineTF = track->DistanceToParameter(splineDistance);
    Vec3 local, localTangent;
    track->Evaluate(splineTF, local, localTangent);
    Vec3 point = frame.TransformPoint(local);
    Vec3 tangent = Math::SafeNormalize(frame.TransformDirection(localTangent), worldForward);
    Platform::Transform& self = GetTransform();
    self.SetRotation(AlongTrack(tangent));
    self.SetPosition(point + worldUp * splineUp + RightOf(tangent) * splineRight);
}

} // namespace Gravik::Levels::LevelSceneDefaults
