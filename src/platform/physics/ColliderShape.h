#pragma once

#include "platform/engine/Math.h"

namespace Platform {

/// Axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; ///< half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    /// Faces included.
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
};

/// A collider's geometry placed in the world: a box, a sphere, or a capsule whose segment runs
/// along the local Y axis of `rotation`. Scale, centre and capsule axis are already applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0};   ///< box
    float radius = 0;      ///< sphere and capsule
    float halfSegment = 0; ///< capsule: half the distance between its two end-sphere centres

    /// End-sphere centres of a capsule (both at `position` for a sphere).
    Vec3 SegmentA() const;
    Vec3 SegmentB() const;
    /// The nearest point of the solid to `p`; `p` itself when inside.
    Vec3 ClosestPoint(const Vec3& p) const;
    /// Inside or on the surface.
    bool Contains(const Vec3& p) const;
    Bounds GetBounds() const;
};

/// Closest points between segments p1-q1 and p2-q2 (degenerate segments allowed).
void ClosestPointsOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                             Vec3& c2);
/// Nearest point of the segment a-b to p.
Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);

/// Exact penetration of two placed shapes, every pair in closed form (boxes by their separating
/// axes). False when they do not overlap; shapes that only touch, or are apart by any margin, never
/// penetrate. `direction` is the unit direction in which to move `a` by `distance` to separate the
/// two. `handled` is always set true (every pair has a closed form).
bool AnalyticPenetration(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance,
                         bool& handled);

/// First contact of a sphere of `radius` moving from `origin` along unit `dir` for `length` with
/// `shape` (the sphere must not overlap it at the start). True with the distance travelled, the
/// contact point and the shape's outward normal there.
bool SweepSphere(const Vec3& origin, float radius, const Vec3& dir, float length, const ColliderShape& shape,
                 float& distance, Vec3& point, Vec3& normal);

/// First contact of a sphere or capsule `probe` moving along unit `dir` for `length` with `shape`
/// (the probe must not overlap it at the start), exact for every pair and every length: the
/// distance travelled, the contact point on `shape` and its outward normal there.
bool SweepShape(const ColliderShape& probe, const Vec3& dir, float length, const ColliderShape& shape,
                float& distance, Vec3& point, Vec3& normal);

} // namespace Platform
