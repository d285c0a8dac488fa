#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace Platform {

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vec3 d = glm::abs(other.center - center);
    Vec3 e = extents + other.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Vec3 ColliderShape::SegmentA() const {
    return kind == Kind::Capsule ? position - rotation * Vec3(0, halfSegment, 0) : position;
}
Vec3 ColliderShape::SegmentB() const {
    return kind == Kind::Capsule ? position + rotation * Vec3(0, halfSegment, 0) : position;
}

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 <= 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

void ClosestPointsOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                             Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float tiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 ColliderShape::ClosestPoint(const Vec3& p) const {
    switch (kind) {
    case Kind::Box: {
        Vec3 local = glm::inverse(rotation) * (p - position);
        Vec3 clamped = glm::clamp(local, -halfExtents, halfExtents);
        if (clamped == local) return p;
        return position + rotation * clamped;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
        Vec3 c = ClosestPointOnSegment(SegmentA(), SegmentB(), p);
        Vec3 d = p - c;
        float len = glm::length(d);
        if (len <= radius) return p;
        return c + d * (radius / len);
    }
    }
    return p;
}

bool ColliderShape::Contains(const Vec3& p) const {
    if (kind == Kind::Box) {
        Vec3 local = glm::abs(glm::inverse(rotation) * (p - position));
        return local.x <= halfExtents.x && local.y <= halfExtents.y && local.z <= halfExtents.z;
    }
    Vec3 d = p - ClosestPointOnSegment(SegmentA(), SegmentB(), p);
    return glm::dot(d, d) <= radius * radius;
}

Bounds ColliderShape::GetBounds() const {
    Bounds b;
    b.center = position;
    if (kind == Kind::Box) {
        glm::mat3 m = glm::mat3_cast(rotation);
        for (int i = 0; i < 3; ++i)
            b.extents[i] = std::abs(m[0][i]) * halfExtents.x + std::abs(m[1][i]) * halfExtents.y +
                           std::abs(m[2][i]) * halfExtents.z;
    } else {
        Vec3 axis = glm::abs(rotation * Vec3(0, halfSegment, 0));
        b.extents = kind == Kind::Capsule ? axis + Vec3(radius) : Vec3(radius);
    }
    return b;
}

namespace {
// Round shapes are a segment (a point for spheres) swept by a radius.
bool RoundVsRound(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance) {
    Vec3 ca, cb;
    ClosestPointsOnSegments(a.SegmentA(), a.SegmentB(), b.SegmentA(), b.SegmentB(), ca, cb);
    Vec3 d = ca - cb;
    float len = glm::length(d);
    float reach = a.radius + b.radius;
    if (len >= reach) return false;
    // Coincident centres: any direction separates them; up is as good as any.
    direction = len > 1e-7f ? d / len : Vec3(0, 1, 0);
    distance = reach - len;
    return true;
}

bool SphereVsBox(const Vec3& centre, float radius, const ColliderShape& box, Vec3& direction,
                 float& distance) {
    Quat inv = glm::inverse(box.rotation);
    Vec3 local = inv * (centre - box.position);
    Vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
    if (clamped != local) {
        Vec3 d = local - clamped;
        float len = glm::length(d);
        if (len >= radius) return false;
        direction = box.rotation * (d / len);
        distance = radius - len;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = box.halfExtents.x - std::abs(local.x);
    for (int i = 1; i < 3; ++i) {
        float gap = box.halfExtents[i] - std::abs(local[i]);
        if (gap < best) {
            best = gap;
            axis = i;
        }
    }
    Vec3 n(0);
    n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
    direction = box.rotation * n;
    distance = radius + best;
    return true;
}
} // namespace

bool AnalyticPenetration(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance,
                         bool& handled) {
    using K = ColliderShape::Kind;
    handled = true;
    bool roundA = a.kind != K::Box, roundB = b.kind != K::Box;
    if (roundA && roundB) return RoundVsRound(a, b, direction, distance);
    if (a.kind == K::Sphere && b.kind == K::Box)
        return SphereVsBox(a.position, a.radius, b, direction, distance);
    if (a.kind == K::Box && b.kind == K::Sphere) {
        if (!SphereVsBox(b.position, b.radius, a, direction, distance)) return false;
        direction = -direction;
        return true;
    }
    handled = false;
    return false;
}

namespace {
// Ray against a sphere: smallest t in [0, length] where |o + d t - c| = r.
bool RaySphere(const Vec3& o, const Vec3& d, float length, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float hit = std::max(0.0f, -b - std::sqrt(disc));
    if (hit > length) return false;
    t = hit;
    return true;
}

// Ray against a capsule (segment a-b, radius r): the cylinder's side, then the end spheres.
bool RayCapsule(const Vec3& o, const Vec3& d, float length, const Vec3& a, const Vec3& b, float r, float& t) {
    Vec3 ab = b - a;
    float abLen2 = glm::dot(ab, ab);
    bool found = false;
    float best = length;
    if (abLen2 > 1e-12f) {
        Vec3 ao = o - a;
        float abd = glm::dot(ab, d), abao = glm::dot(ab, ao);
        float qa = abLen2 - abd * abd;
        float qb = abLen2 * glm::dot(ao, d) - abao * abd;
        float qc = abLen2 * glm::dot(ao, ao) - abao * abao - r * r * abLen2;
        if (qa > 1e-12f) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                float hit = (-qb - std::sqrt(disc)) / qa;
                if (hit >= 0 && hit <= best) {
                    float s = abao + hit * abd; // position along the axis, times |ab|
                    if (s >= 0 && s <= abLen2) {
                        best = hit;
                        found = true;
                    }
                }
            }
        }
    }
    float h;
    if (RaySphere(o, d, best, a, r, h) && (!found || h < best)) {
        best = h;
        found = true;
    }
    if (RaySphere(o, d, best, b, r, h) && (!found || h < best)) {
        best = h;
        found = true;
    }
    if (found) t = best;
    return found;
}
} // namespace

bool SweepSphere(const Vec3& origin, float radius, const Vec3& dir, float length, const ColliderShape& shape,
                 float& distance, Vec3& point, Vec3& normal) {
    float t = 0;
    if (shape.kind != ColliderShape::Kind::Box) {
        if (!RayCapsule(origin, dir, length, shape.SegmentA(), shape.SegmentB(), shape.radius + radius, t))
            return false;
        Vec3 centre = origin + dir * t;
        Vec3 axisPoint = ClosestPointOnSegment(shape.SegmentA(), shape.SegmentB(), centre);
        normal = Math::SafeNormalize(centre - axisPoint, -dir);
        point = axisPoint + normal * shape.radius;
        distance = t;
        return true;
    }
    // Box: the ray of the sphere's centre against the box grown by the radius (slabs), then the
    // rounded edges and corners as capsules along the box's edges.
    Quat inv = glm::inverse(shape.rotation);
    Vec3 o = inv * (origin - shape.position), d = inv * dir;
    Vec3 e = shape.halfExtents + Vec3(radius);
    float tmin = 0, tmax = length;
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float inv_d = 1.0f / d[i];
        float t1 = (-e[i] - o[i]) * inv_d, t2 = (e[i] - o[i]) * inv_d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            entryAxis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    Vec3 p = o + d * tmin;
    const Vec3& h = shape.halfExtents;
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        if (p[i] < -h[i] || p[i] > h[i]) ++outside;
    Vec3 localNormal(0);
    if (outside <= 1) {
        // A face: the entry point of the grown box is the answer.
        t = tmin;
        Vec3 centre = p;
        Vec3 onBox = glm::clamp(centre, -h, h);
        if (entryAxis >= 0)
            localNormal[entryAxis] = d[entryAxis] > 0 ? -1.0f : 1.0f;
        else
            localNormal = Math::SafeNormalize(centre - onBox, -d);
        point = shape.position + shape.rotation * onBox;
    } else {
        // An edge or corner region: the nearest of the box's edges through that corner region.
        Vec3 corner(p.x < 0 ? -h.x : h.x, p.y < 0 ? -h.y : h.y, p.z < 0 ? -h.z : h.z);
        bool found = false;
        float best = length;
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 a = corner, b = corner;
            a[axis] = -h[axis];
            b[axis] = h[axis];
            float hit;
            if (RayCapsule(o, d, best, a, b, radius, hit) && (!found || hit < best)) {
                best = hit;
                found = true;
            }
        }
        if (!found) return false;
        t = best;
        Vec3 centre = o + d * t;
        Vec3 onBox = glm::clamp(centre, -h, h);
        localNormal = Math::SafeNormalize(centre - onBox, -d);
        point = shape.position + shape.rotation * onBox;
    }
    normal = shape.rotation * localNormal;
    distance = t;
    return true;
}

} // namespace Platform
