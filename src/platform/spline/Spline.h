#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Platform {

/// A curve through the local positions of this object's children, in child order (centripetal
/// Catmull-Rom, open ends), in this object's local space. The parameter runs from 0 at the first
/// point to 1 at the last, each segment between two points taking an equal share.
///
/// Arc length is kept per segment: moving a point re-measures only the segments it shapes and
/// the running totals after them, so a curve that grows and moves at its end (a trail) costs the
/// same per step however long it is; distance to parameter is a binary search. Points are
/// watched: setting a point's position moves the curve. Adding or removing children by other
/// means is noticed from the child count; after reordering children by hand, call Rebuild.
///
/// Degenerate curves are safe: no points gives the origin, one point or coincident points give a
/// zero tangent and length 0, never NaN.
class Spline final : public Component {
    GRAVIK_OBJECT(Spline, Component)

public:
    static constexpr int samplesPerSegment = 16;

    Spline();
    ~Spline() override;

    int PointCount();
    /// The transform of point `index`, or null when out of range.
    Transform* Point(int index);
    /// Total length, world units of this object's local space.
    float Length();
    /// Parameter (0..1) of the point on the curve nearest to `localPoint`: the global nearest point,
    /// exact to float precision, also where the curve folds back (ties: the lowest parameter).
    float NearestParameter(const Vec3& localPoint);
    /// Distance from the start at parameter `t`, clamped to [0, Length()].
    float ParameterToDistance(float t);
    /// Parameter at `distance` from the start, clamped to [0, 1].
    float DistanceToParameter(float distance);
    Vec3 Position(float t);
    /// Unit tangent at `t`; zero where the curve does not move.
    Vec3 Tangent(float t);
    /// Position and unit tangent at `t`.
    void Evaluate(float t, Vec3& position, Vec3& tangent);

    /// Appends a point at `localPosition` (a new child named "Point <index>") and returns it.
    Transform& AppendPoint(const Vec3& localPosition);
    /// Appends points in order; the created transforms are added to `created` when given.
    void AppendPoints(std::span<const Vec3> localPositions, std::vector<Transform*>* created = nullptr);
    /// Makes room for `count` more appended points, so that appending them allocates nothing: their
    /// objects are made now and wait, switched off, under an object of their own ("<name> points
    /// in reserve"), destroyed with this spline. Nothing for a count of 0 or less.
    void ReservePoints(int count);
    /// Destroys the point objects still in reserve (appending makes new ones again).
    void DropReserve();
    /// Re-reads every child (after reordering children by hand).
    void Rebuild();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Component::Reflect(v); }

private:
    struct Watcher final : TransformWatcher {
        Spline* spline = nullptr;
        int index = 0;
        void OnTransformChanged(Transform& t) override { spline->PointMoved(index, t); }
    };
    struct Segment {
        Vec3 a{0}, b{0}, c{0}, d{0}; ///< p(u) = a u^3 + b u^2 + c u + d
        Vec3 boundsMin{0}, boundsMax{0};
        float cumulative[samplesPerSegment] = {}; ///< length from the segment start at u = (k+1)/S
        float Length() const { return cumulative[samplesPerSegment - 1]; }
        Vec3 At(float u) const { return ((a * u + b) * u + c) * u + d; }
        Vec3 Derivative(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
    };

    void PointMoved(int index, Transform& t);
    void Refresh();
    void CheckStructure();
    void Watch(Transform& t, int index);
    void Unwatch();
    void MarkAround(int point);
    void BuildSegment(int i);
    void Locate(float t, int& segment, float& u);
    int SegmentCount() const { return static_cast<int>(segments.size()); }

    std::vector<Vec3> points;
    std::vector<Ref<Transform>> pointRefs;
    std::deque<Watcher> watchers; ///< the first `watchersUsed` watch the points; the rest wait
    std::size_t watchersUsed = 0;
    std::vector<Ref<Transform>> spares; ///< point objects made ahead, last one first
    Ref<GameObject> spareHolder;
    std::vector<Segment> segments;
    int nearestSegment = 0;    ///< where the last NearestParameter ended: the next one starts its guess there
    std::vector<float> starts; ///< distance at the start of each segment
    int dirtyLow = 0, dirtyHigh = -1; ///< segments to rebuild
    int prefixFrom = 0;               ///< first segment whose start distance is stale
    int knownChildren = -1;
    float totalLength = 0;
};

} // namespace Platform
