#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {
// The nearest points of the segment p-q and the box of half extents `h` at the origin (all in the
// box's frame); returns the squared distance. The squared distance is a convex quadratic between
// the parameters where a coordinate crosses a face plane, so each piece's minimum is exact.
float SegmentBoxClosest(const Vec3& p, const Vec3& q, const Vec3& h, Vec3& onSegment, Vec3& onBox) {
    const Vec3 d = q - p;
    float ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float side : {-1.0f, 1.0f}) {
            float t = (side * h[i] - p[i]) / d[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int k = 1; k < n; ++k)
        for (int m = k; m > 0 && ts[m] < ts[m - 1]; --m) std::swap(ts[m], ts[m - 1]);
    float best = std::numeric_limits<float>::infinity();
    auto consider = [&](float t) {
        Vec3 x = p + d * t;
        Vec3 c = glm::clamp(x, -h, h);
        Vec3 g = x - c;
        float d2 = glm::dot(g, g);
        if (d2 < best) {
            best = d2;
            onSegment = x;
            onBox = c;
        }
    };
    for (int k = 0; k < n; ++k) consider(ts[k]);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        if (t1 <= t0) continue;
        const Vec3 mid = p + d * (0.5f * (t0 + t1));
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float bound = mid[i] > h[i] ? h[i] : mid[i] < -h[i] ? -h[i] : mid[i];
            if (bound == mid[i]) continue; // inside the slab: no contribution on this piece
            num += d[i] * (bound - p[i]);
            den += d[i] * d[i];
        }
        if (den > 0) consider(std::clamp(num / den, t0, t1));
    }
    return best;
}

// Penetration of a capsule (segment p-q, radius r; box frame) into the box of half extents `h`:
// `localDirection` moves the capsule out.
bool CapsuleVsBoxLocal(const Vec3& p, const Vec3& q, float r, const Vec3& h, Vec3& localDirection,
                       float& distance) {
    Vec3 onSegment, onBox;
    const float d2 = SegmentBoxClosest(p, q, h, onSegment, onBox);
    // Clear of the box: only the rounding can reach it, along the line of the nearest points.
    constexpr float touching = 1e-6f;
    if (d2 > touching * touching) {
        const float len = std::sqrt(d2);
        if (len >= r) return false;
        localDirection = (onSegment - onBox) / len;
        distance = r - len;
        return true;
    }
    // The segment meets the box: the least push over the separating axes of a segment and a
    // box (the box's faces, and the segment crossed with each box edge), plus the radius.
    const Vec3 d = q - p;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestAxis(0, 1, 0);
    auto axis = [&](Vec3 l) {
        float len = glm::length(l);
        if (len < 1e-6f) return;
        l /= len;
        const float rb = std::abs(l.x) * h.x + std::abs(l.y) * h.y + std::abs(l.z) * h.z;
        const float a = glm::dot(p, l), b = glm::dot(q, l);
        const float lo = std::min(a, b), hi = std::max(a, b);
        const float up = rb - lo, down = hi + rb; // pushes along +l and -l
        if (up < best) {
            best = up;
            bestAxis = l;
        }
        if (down < best) {
            best = down;
            bestAxis = -l;
        }
    };
    for (int i = 0; i < 3; ++i) {
        Vec3 e(0);
        e[i] = 1;
        axis(e);
    }
    for (int i = 0; i < 3; ++i) {
        Vec3 e(0);
        e[i] = 1;
        axis(glm::cross(d, e));
    }
    localDirection = bestAxis;
    distance = best + r;
    return distance > 0;
}

bool CapsuleVsBox(const ColliderShape& capsule, const ColliderShape& box, Vec3& direction, float& distance) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 p = inv * (capsule.SegmentA() - box.position), q = inv * (capsule.SegmentB() - box.position);
    Vec3 local;
    if (!CapsuleVsBoxLocal(p, q, capsule.radius, box.halfExtents, local, distance)) return false;
    direction = box.rotation * local;
    return true;
}

// Boxes by their separating axes: three face normals each and the nine edge cross products. The
// least overlap over them is the exact push; any axis without overlap separates them.
bool BoxVsBox(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance) {
    const glm::mat3 ma = glm::mat3_cast(a.rotation), mb = glm::mat3_cast(b.rotation);
    const Vec3 t = b.position - a.position;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestAxis(0, 1, 0);
    bool separated = false;
    auto axis = [&](Vec3 l) {
        float len = glm::length(l);
        if (len < 1e-6f) return;
        l /= len;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::abs(glm::dot(ma[i], l)) * a.halfExtents[i];
            rb += std::abs(glm::dot(mb[i], l)) * b.halfExtents[i];
        }
        const float s = glm::dot(t, l);
        const float overlap = ra + rb - std::abs(s);
        if (overlap <= 0) separated = true;
        if (overlap < best) {
            best = overlap;
            bestAxis = s > 0 ? -l : l; // move a away from b
        }
    };
    for (int i = 0; i < 3 && !separated; ++i) axis(ma[i]);
    for (int i = 0; i < 3 && !separated; ++i) axis(mb[i]);
    for (int i = 0; i < 3 && !separated; ++i)
        for (int j = 0; j < 3 && !separated; ++j) axis(glm::cross(ma[i], mb[j]));
    if (separated) return false;
    direction = bestAxis;
    distance = best;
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
    if (a.kind == K::Capsule && b.kind == K::Box) return CapsuleVsBox(a, b, direction, distance);
    if (a.kind == K::Box && b.kind == K::Capsule) {
        if (!CapsuleVsBox(b, a, direction, distance)) return false;
        direction = -direction;
        return true;
    }
    return BoxVsBox(a, b, direction, distance);
}

namespace {
// Ray against a sphere: smallest t in [0, length] where |o + d t - c| = r. Measured from the
// ray's closest approach to the centre, so that far origins lose no precision.
bool RaySphere(const Vec3& o, const Vec3& d, float length, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    Vec3 closest = m - d * b;
    float h2 = r * r - glm::dot(closest, closest);
    if (h2 < 0) return false;
    float hit = std::max(0.0f, -b - std::sqrt(h2));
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
        // In the plane across the axis: from the ray's closest approach to the axis, so that far
        // origins lose no precision.
        const Vec3 n = ab / std::sqrt(abLen2);
        const Vec3 ao = o - a;
        const Vec3 dp = d - n * glm::dot(d, n), mp = ao - n * glm::dot(ao, n);
        const float qa = glm::dot(dp, dp);
        if (qa > 1e-12f) {
            const float t0 = -glm::dot(mp, dp) / qa;
            const Vec3 closest = mp + dp * t0;
            const float h2 = r * r - glm::dot(closest, closest);
            if (h2 >= 0) {
                float hit = t0 - std::sqrt(h2 / qa);
                if (hit >= 0 && hit <= best) {
                    float s = glm::dot(ao + d * hit, ab); // position along the axis, times |ab|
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
    // A ray (no radius) meets the box itself: the slabs' entry is the answer wherever it lies.
    if (radius <= 0) outside = std::min(outside, 1);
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

namespace {
// A ray from `o` along unit `d` against the parallelogram {c + u e1 + s e2 : u, s in [0, 1]} grown
// by `r`: its four edges as capsules, and its two faces pushed out by `r`.
bool RayRoundedParallelogram(const Vec3& o, const Vec3& d, float length, const Vec3& c, const Vec3& e1,
                             const Vec3& e2, float r, float& t) {
    bool found = false;
    float best = length, hit;
    const Vec3 c1 = c + e1, c2 = c + e2, c3 = c1 + e2;
    auto edge = [&](const Vec3& a, const Vec3& b) {
        if (RayCapsule(o, d, best, a, b, r, hit) && (!found || hit < best)) {
            best = hit;
            found = true;
        }
    };
    edge(c, c1);
    edge(c, c2);
    edge(c1, c3);
    edge(c2, c3);
    Vec3 n = glm::cross(e1, e2);
    const float nl = glm::length(n);
    const float a11 = glm::dot(e1, e1), a12 = glm::dot(e1, e2), a22 = glm::dot(e2, e2);
    const float det = a11 * a22 - a12 * a12;
    if (nl > 1e-9f && det > 1e-12f) {
        n /= nl;
        const float nd = glm::dot(n, d);
        if (std::abs(nd) > 1e-9f) {
            for (float side : {-1.0f, 1.0f}) {
                const float th = (glm::dot(n, c - o) + side * r) / nd;
                if (th < 0 || th > best) continue;
                const Vec3 w = o + d * th - n * (side * r) - c;
                const float b1 = glm::dot(w, e1), b2 = glm::dot(w, e2);
                const float u = (a22 * b1 - a12 * b2) / det, v = (a11 * b2 - a12 * b1) / det;
                if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
                    best = th;
                    found = true;
                }
            }
        }
    }
    if (found) t = best;
    return found;
}

// First contact of the segment a-b moving along `d` with the fixed segment c-e, both swept by
// radii adding up to `r`.
bool SweepSegmentSegment(const Vec3& a, const Vec3& b, const Vec3& d, float length, const Vec3& c,
                         const Vec3& e, float r, float& t) {
    return RayRoundedParallelogram(Vec3(0), d, length, c - a, e - c, a - b, r, t);
}

// Where a moving segment touches a fixed one at its contact: the point on the fixed segment and
// the normal from it towards the moving one.
void SegmentContact(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& e, const Vec3& d, Vec3& onFixed,
                    Vec3& normal) {
    Vec3 onMoving;
    ClosestPointsOnSegments(a, b, c, e, onMoving, onFixed);
    normal = Math::SafeNormalize(onMoving - onFixed, -d);
}

bool SweepCapsule(const ColliderShape& probe, const Vec3& dir, float length, const ColliderShape& shape,
                  float& distance, Vec3& point, Vec3& normal) {
    const Vec3 a = probe.SegmentA(), b = probe.SegmentB();
    const float r = probe.radius;
    float t = 0;
    if (shape.kind != ColliderShape::Kind::Box) {
        const Vec3 c = shape.SegmentA(), e = shape.SegmentB();
        if (!SweepSegmentSegment(a, b, dir, length, c, e, r + shape.radius, t)) return false;
        Vec3 onAxis;
        SegmentContact(a + dir * t, b + dir * t, c, e, dir, onAxis, normal);
        point = onAxis + normal * shape.radius;
        distance = t;
        return true;
    }
    // A box is first touched by an end sphere or, along its length, by the segment meeting one of
    // the box's edges: the least of those contacts is exact.
    const Quat inv = glm::inverse(shape.rotation);
    const Vec3 la = inv * (a - shape.position), lb = inv * (b - shape.position), ld = inv * dir;
    const Vec3& h = shape.halfExtents;
    {
        // Quick rejection: the slabs of the box grown by the capsule's bounding sphere.
        const Vec3 mid = (la + lb) * 0.5f;
        const Vec3 e = h + Vec3(r + probe.halfSegment);
        float tmin = 0, tmax = length;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ld[i]) < 1e-12f) {
                if (mid[i] < -e[i] || mid[i] > e[i]) return false;
                continue;
            }
            float t1 = (-e[i] - mid[i]) / ld[i], t2 = (e[i] - mid[i]) / ld[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    bool found = false;
    float best = length;
    for (const Vec3& end : {a, b}) {
        float ht;
        Vec3 hp, hn;
        if (SweepSphere(end, r, dir, best, shape, ht, hp, hn) && (!found || ht < best)) {
            best = ht;
            point = hp;
            normal = hn;
            found = true;
        }
    }
    int edgeAxis = -1;
    Vec3 edgeA(0), edgeB(0);
    for (int axis = 0; axis < 3; ++axis) {
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        for (float si : {-1.0f, 1.0f})
            for (float sj : {-1.0f, 1.0f}) {
                Vec3 c(0);
                c[i] = si * h[i];
                c[j] = sj * h[j];
                Vec3 e = c;
                c[axis] = -h[axis];
                e[axis] = h[axis];
                float ht;
                if (SweepSegmentSegment(la, lb, ld, best, c, e, r, ht) && (!found || ht < best)) {
                    best = ht;
                    found = true;
                    edgeAxis = axis;
                    edgeA = c;
                    edgeB = e;
                }
            }
    }
    if (!found) return false;
    if (edgeAxis >= 0) {
        Vec3 onEdge, localNormal;
        SegmentContact(la + ld * best, lb + ld * best, edgeA, edgeB, ld, onEdge, localNormal);
        point = shape.position + shape.rotation * onEdge;
        normal = shape.rotation * localNormal;
    }
    distance = best;
    return true;
}
} // namespace

bool SweepShape(const ColliderShape& probe, const Vec3& dir, float length, const ColliderShape& shape,
                float& distance, Vec3& point, Vec3& normal) {
    if (probe.kind == ColliderShape::Kind::Capsule && probe.halfSegment > 0)
        return SweepCapsule(probe, dir, length, shape, distance, point, normal);
    return SweepSphere(probe.position, probe.radius, dir, length, shape, distance, point, normal);
}

} // namespace Platform
