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

} // namespace Platform
