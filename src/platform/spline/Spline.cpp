/*
 * Builds a smooth curve through the child transforms and answers position, length and
 * nearest-point queries on it. A watched child that moves only updates its cached point and widens
 * a dirty range; the next curve query calls Refresh, which rebuilds those segments and the running
 * start distances. Segment data can therefore be stale between a move and a query, and code that
 * reads `segments`, `starts` or `totalLength` must refresh first. `pointRefs` and the used
 * watchers run in parallel with `points`.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Spline)

namespace {
// Compared with square roots of distances, so points closer than about 1e-12 count as coincident.
constexpr float degenerate = 1e-6f;
}

Spline::Spline() = default;

Spline::~Spline() {
    // Children can outlive the spline, and a watcher left on one would call into freed memory.
    // After OnDestroy this finds an empty list and does nothing.
    Unwatch();
}

void Spline::Awake() {
    Rebuild();
}

void Spline::OnDestroy() {
    Unwatch();
    DropReserve();
}

void Spline::DropReserve() {
    // The spares are children of the holder, so destroying it takes them along; a holder already
    // being destroyed is left alone.
    if (GameObject* holder = spareHolder.Get(); holder && !holder->IsDestroying()) Destroy(*holder);
    spareHolder.Reset();
    spares.clear();
}

void Spline::Unwatch() {
    for (std::size_t i = 0; i < pointRefs.size() && i < watchersUsed; ++i)
        if (Transform* t = pointRefs[i].Get()) t->RemoveWatcher(&watchers[i]);
    pointRefs.clear();
    watchersUsed = 0;
}

void Spline::Watch(Transform& t, int index) {
    // Transforms are given the watcher's address, so the watchers live in a deque, where growing
    // at the end moves none of them. Those released by Unwatch are reused first.
    Watcher& w = watchersUsed < watchers.size() ? watchers[watchersUsed] : watchers.emplace_back();
    ++watchersUsed;
    w.spline = this;
    w.index = index;
    t.AddWatcher(&w);
    pointRefs.emplace_back(&t);
}

void Spline::Rebuild() {
    Unwatch();
    const auto& children = GetTransform().Children();
    points.clear();
    points.reserve(children.size());
    for (Transform* child : children) {
        points.push_back(child->LocalPosition());
        Watch(*child, static_cast<int>(points.size()) - 1);
    }
    knownChildren = static_cast<int>(children.size());
    segments.assign(points.size() > 1 ? points.size() - 1 : 0, Segment{});
    starts.assign(segments.size(), 0.0f);
    dirtyLow = 0;
    dirtyHigh = SegmentCount() - 1;
    prefixFrom = 0;
    totalLength = 0;
}

void Spline::CheckStructure() {
    // `knownChildren` starts at -1, which no count equals, so the first query builds the curve
    // even before Awake. Only the count is compared: a change that keeps it needs an explicit
    // Rebuild.
    if (GetTransform().ChildCount() != knownChildren) Rebuild();
}

// Widens one dirty span instead of keeping a list: on a long curve, moving points 5 and 20 between
// two queries rebuilds segments 3 to 21, those between included. Start distances go stale from the
// lowest one on, since each builds on the lengths before it.
void Spline::MarkAround(int point) {
    // Segment i runs from point i to i + 1 and is shaped by points i - 1 .. i + 2.
    int lo = std::max(0, point - 2);
    int hi = std::min(SegmentCount() - 1, point + 1);
    if (lo > hi) return;
    if (dirtyHigh < dirtyLow) {
        dirtyLow = lo;
        dirtyHigh = hi;
    } else {
        dirtyLow = std::min(dirtyLow, lo);
        dirtyHigh = std::max(dirtyHigh, hi);
    }
    prefixFrom = std::min(prefixFrom, lo);
}

void Spline::PointMoved(int index, Transform& t) {
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    const Vec3& p = t.LocalPosition();
    if (p == points[static_cast<std::size_t>(index)]) return;
    points[static_cast<std::size_t>(index)] = p;
    MarkAround(index);
}

void Spline::BuildSegment(int i) {
    const int n = static_cast<int>(points.size());
    const Vec3 p1 = points[static_cast<std::size_t>(i)];
    const Vec3 p2 = points[static_cast<std::size_t>(i + 1)];
    // At an open end the missing neighbour is the inner point mirrored through the end: with p1 =
    // 0 and p2 = 4, p0 is -4.
    const Vec3 p0 = i > 0 ? points[static_cast<std::size_t>(i - 1)] : 2.0f * p1 - p2;
    const Vec3 p3 = i + 2 < n ? points[static_cast<std::size_t>(i + 2)] : 2.0f * p2 - p1;
    Segment& s = segments[static_cast<std::size_t>(i)];
    float dt1 = std::sqrt(glm::length(p2 - p1));
    // Coincident points would divide by zero below, so the segment becomes the constant p1 with
    // zero length and derivative. The negated test also catches NaN.
    if (!(dt1 > degenerate)) {
        s = Segment{};
        s.d = s.boundsMin = s.boundsMax = p1;
        return;
    }
    // Centripetal knot spacing; a neighbour on top of its point borrows the middle interval.
    float dt0 = std::sqrt(glm::length(p1 - p0));
    float dt2 = std::sqrt(glm::length(p3 - p2));
    if (!(dt0 > degenerate)) dt0 = dt1;
    if (!(dt2 > degenerate)) dt2 = dt1;
    // m1 and m2 are the slopes at p1 and p2, multiplied by dt1 because u runs from 0 to 1 and not
    // over the knot interval. For points at 0, 1, 2 and 3, m1 is 1 - 2/2 + 1 = 1, m2 likewise, and
    // a and b come out 0: a straight line.
    Vec3 m1 = ((p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1) * dt1;
    Vec3 m2 = ((p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2) * dt1;
    s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
    s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
    s.c = m1;
    s.d = p1;
    Vec3 previous = p1;
    s.boundsMin = s.boundsMax = p1;
    float length = 0, longest = 0;
    for (int k = 1; k <= samplesPerSegment; ++k) {
        Vec3 p = s.At(static_cast<float>(k) / samplesPerSegment);
        float chord = glm::length(p - previous);
        length += chord;
        longest = std::max(longest, chord);
        s.cumulative[k - 1] = length;
        s.boundsMin = glm::min(s.boundsMin, p);
        s.boundsMax = glm::max(s.boundsMax, p);
        previous = p;
    }
    // The curve may bulge a little between samples.
    s.boundsMin -= Vec3(longest * 0.25f);
    s.boundsMax += Vec3(longest * 0.25f);
}

void Spline::Refresh() {
    // The order matters: a structure change marks every segment dirty, and the start distances
    // below add up segment lengths that must already be rebuilt.
    CheckStructure();
    const int count = SegmentCount();
    for (int i = std::max(0, dirtyLow); i <= std::min(dirtyHigh, count - 1); ++i) BuildSegment(i);
    dirtyLow = 0;
    dirtyHigh = -1;
    if (prefixFrom < count) {
        starts.resize(static_cast<std::size_t>(count));
        for (int i = std::max(prefixFrom, 0); i < count; ++i)
            starts[static_cast<std::size_t>(i)] =
                i == 0 ? 0.0f
                       : starts[static_cast<std::size_t>(i - 1)] +
                             segments[static_cast<std::size_t>(i - 1)].Length();
        totalLength = count == 0 ? 0.0f : starts.back() + segments.back().Length();
    } else if (count == 0) {
        totalLength = 0;
    }
    prefixFrom = count;
}

int Spline::PointCount() {
    CheckStructure();
    return static_cast<int>(points.size());
}

Transform* Spline::Point(int index) {
    CheckStructure();
    if (index < 0 || index >= static_cast<int>(pointRefs.size())) return nullptr;
    return pointRefs[static_cast<std::size_t>(index)].Get();
}

float Spline::Length() {
    Refresh();
    return totalLength;
}

// Needs at least one segment, which the callers check. With 4 segments, t = 0.6 gives x = 2.4:
// segment 2 at u = 0.4. At t = 1 the floor is 4, one past the end, so it is held at segment 3 with
// u = 1. A non-finite t reads as 0.
void Spline::Locate(float t, int& segment, float& u) {
    const int count = SegmentCount();
    float x = (std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f) * static_cast<float>(count);
    segment = std::min(static_cast<int>(std::floor(x)), count - 1);
    u = std::clamp(x - static_cast<float>(segment), 0.0f, 1.0f);
}

Vec3 Spline::Position(float t) {
    Refresh();
    if (points.empty()) return Vec3(0);
    if (segments.empty()) return points.front();
    int i;
    float u;
    Locate(t, i, u);
    return segments[static_cast<std::size_t>(i)].At(u);
}

Vec3 Spline::Tangent(float t) {
    Vec3 p, d;
    Evaluate(t, p, d);
    return d;
}

void Spline::Evaluate(float t, Vec3& position, Vec3& tangent) {
    Refresh();
    tangent = Vec3(0);
    if (points.empty()) {
        position = Vec3(0);
        return;
    }
    if (segments.empty()) {
        position = points.front();
        return;
    }
    int i;
    float u;
    Locate(t, i, u);
    const Segment& s = segments[static_cast<std::size_t>(i)];
    position = s.At(u);
    tangent = Math::SafeNormalize(s.Derivative(u));
}

float Spline::ParameterToDistance(float t) {
    Refresh();
    if (segments.empty()) return 0;
    int i;
    float u;
    Locate(t, i, u);
    const Segment& s = segments[static_cast<std::size_t>(i)];
    float k = u * samplesPerSegment;
    int k0 = std::min(static_cast<int>(std::floor(k)), samplesPerSegment - 1);
    // `cumulative[k]` is the length at sample k + 1, so sample 0 has no entry and counts as 0.
    // With u = 0.4, k is 6.4 and the result lies 0.4 of the way from entry 5 to entry 6.
    float before = k0 == 0 ? 0.0f : s.cumulative[k0 - 1];
    float within = before + (s.cumulative[k0] - before) * (k - static_cast<float>(k0));
    return std::clamp(starts[static_cast<std::size_t>(i)] + within, 0.0f, totalLength);
}

float Spline::DistanceToParameter(float distance) {
    Refresh();
    const int count = SegmentCount();
    if (count == 0 || !(distance > 0)) return 0;
    if (distance >= totalLength) return 1;
    // Finds the last segment that starts at or before the distance. With starts 0, 4, 10 and a
    // distance of 7, the search stops at 10, so segment 1 holds it, 3 into the segment.
    auto it = std::upper_bound(starts.begin(), starts.end(), distance);
    int i = std::max(0, static_cast<int>(it - starts.begin()) - 1);
    const Segment& s = segments[static_cast<std::size_t>(i)];
    float local = std::clamp(distance - starts[static_cast<std::size_t>(i)], 0.0f, s.Length());
    const float* end = s.cumulative + samplesPerSegment;
    int k = std::min(static_cast<int>(std::lower_bound(s.cumulative, end, local) - s.cumulative),
                     samplesPerSegment - 1);
    float before = k == 0 ? 0.0f : s.cumulative[k - 1];
    float span = s.cumulative[k] - before;
    float fraction = span > 0 ? (local - before) / span : 0.0f;
    float u = (static_cast<float>(k) + fraction) / samplesPerSegment;
    return std::clamp((static_cast<float>(i) + u) / static_cast<float>(count), 0.0f, 1.0f);
}

namespace {
// Real roots in [lo, hi] of the polynomial c[0] + c[1] x + ... + c[n] x^n, ascending: the roots of
// its derivative split the range into monotonic pieces, each holding at most one root.
int PolynomialRoots(const double* c, int n, double lo, double hi, double* roots) {
    while (n > 0 && c[n] == 0) --n;
    if (n == 0) return 0;
    auto value = [&](double x) {
        double v = c[n];
        for (int k = n - 1; k >= 0; --k) v = v * x + c[k];
        return v;
    };
    if (n == 1) {
        const double x = -c[0] / c[1];
        if (x < lo || x > hi) return 0;
        roots[0] = x;
        return 1;
    }
    double derivative[8];
    for (int k = 1; k <= n; ++k) derivative[k - 1] = c[k] * k;
    double bounds[8];
    int count = 0;
    bounds[count++] = lo;
    // The recursion lowers the degree until the linear case; the derivative's roots, written
    // straight into `bounds`, are where this polynomial can turn.
    count += PolynomialRoots(derivative, n - 1, lo, hi, bounds + count);
    bounds[count++] = hi;
    int found = 0;
    for (int k = 0; k + 1 < count; ++k) {
        double a = bounds[k], b = bounds[k + 1];
        double fa = value(a), fb = value(b);
        if (fa == 0) {
            if (found == 0 || roots[found - 1] != a) roots[found++] = a;
            continue;
        }
        if ((fa < 0) == (fb < 0)) continue;
        // Bisection keeps the sign change between a and b. From a width of 1 it takes 44 halvings
        // to get below 1e-13, inside the cap of 64.
        for (int iteration = 0; iteration < 64 && b - a > 1e-13; ++iteration) {
            const double m = 0.5 * (a + b);
            const double fm = value(m);
            if ((fm < 0) == (fa < 0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        roots[found++] = 0.5 * (a + b);
    }
    if (value(hi) == 0 && (found == 0 || roots[found - 1] != hi)) roots[found++] = hi;
    return found;
}
} // namespace

float Spline::NearestParameter(const Vec3& q) {
    Refresh();
    const int count = SegmentCount();
    if (count == 0) return 0;
    // A first guess from the samples bounds the answer, so that segments whose bounds lie farther
    // are skipped; every remaining segment is solved exactly: the squared distance to a cubic is a
    // polynomial of degree 6, whose minima are the roots of its derivative (degree 5) or the ends.
    // The guess starts where the last answer was (a point that moves along the track is near it
    // again), so that the other segments fall to their bounds at once. The bound reached is the
    // nearest sample of all the same: a segment skipped has every sample inside its bounds.
    float bound = std::numeric_limits<float>::infinity();
    const int first = nearestSegment >= 0 && nearestSegment < count ? nearestSegment : 0;
    for (int j = 0; j < count; ++j) {
        const int i = first + j < count ? first + j : first + j - count;
        const Segment& s = segments[static_cast<std::size_t>(i)];
        // Per axis, how far q lies outside the box, 0 within it: for a box from 0 to 10 and q at
        // 13 that is 3, adding 9 to the squared distance.
        Vec3 outside = glm::max(glm::max(s.boundsMin - q, q - s.boundsMax), Vec3(0));
        if (glm::dot(outside, outside) > bound) continue;
        for (int k = 0; k <= samplesPerSegment; ++k) {
            Vec3 p = s.At(static_cast<float>(k) / samplesPerSegment);
            bound = std::min(bound, glm::dot(p - q, p - q));
        }
    }
    // Distances in double: far from the curve, float squares would drown the differences.
    double best = std::numeric_limits<double>::infinity();
    int bestSegment = 0;
    double bestU = 0;
    for (int i = 0; i < count; ++i) {
        const Segment& s = segments[static_cast<std::size_t>(i)];
        Vec3 outside = glm::max(glm::max(s.boundsMin - q, q - s.boundsMax), Vec3(0));
        // The bounds hold the whole segment: one lying farther than a sampled point cannot win.
        if (static_cast<double>(glm::dot(outside, outside)) > static_cast<double>(bound) * (1 + 1e-6) + 1e-12)
            continue;
        const glm::dvec3 a(s.a), b(s.b), c(s.c), e = glm::dvec3(s.d) - glm::dvec3(q);
        auto dist = [&](double u) {
            const glm::dvec3 p = ((a * u + b) * u + c) * u + e;
            return glm::dot(p, p);
        };
        // Half the derivative of |p(u) - q|^2: (p(u) - q) . p'(u).
        const double poly[6] = {glm::dot(e, c),
                                2 * glm::dot(e, b) + glm::dot(c, c),
                                3 * glm::dot(e, a) + 3 * glm::dot(b, c),
                                4 * glm::dot(a, c) + 2 * glm::dot(b, b),
                                5 * glm::dot(a, b),
                                3 * glm::dot(a, a)};
        double candidates[8];
        int n = 0;
        // The nearest point can be an end, where the derivative need not be zero. Roots that are
        // maxima do no harm, as the distances of all candidates are compared.
        candidates[n++] = 0;
        n += PolynomialRoots(poly, 5, 0, 1, candidates + n);
        candidates[n++] = 1;
        for (int k = 0; k < n; ++k) {
            const double d = dist(candidates[k]);
            // Strictly less keeps the earlier candidate on a tie, so the lowest parameter wins as
            // segments are visited in order.
            if (d < best) {
                best = d;
                bestSegment = i;
                bestU = candidates[k];
            }
        }
    }
    nearestSegment = bestSegment;
    return std::clamp((static_cast<float>(bestSegment) + static_cast<float>(bestU)) /
                          static_cast<float>(count),
                      0.0f, 1.0f);
}

void Spline::ReservePoints(int count) {
    if (count <= 0) return;
    CheckStructure();
    // Spares already waiting need room too: 10 points, 5 spares and a count of 20 reserve for 35.
    const std::size_t total = points.size() + spares.size() + static_cast<std::size_t>(count);
    points.reserve(total);
    pointRefs.reserve(total);
    segments.reserve(total);
    starts.reserve(total);
    GetTransform().ReserveChildren(total);
    while (watchers.size() < total) watchers.emplace_back();
    GameObject* holder = spareHolder.Get();
    if (!holder) {
        holder = &GameObject::CreateInactive(GetGameObject().Name() + " points in reserve");
        spareHolder = holder;
    }
    holder->GetTransform().ReserveChildren(spares.size() + static_cast<std::size_t>(count));
    spares.reserve(spares.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Point", &holder->GetTransform());
        // Its list of watchers gets its room now too.
        go.GetTransform().AddWatcher(&watchers.back());
        // The last watcher is free to borrow, since `total` exceeds the number of points in use,
        // and it must come off again before a real point takes it.
        go.GetTransform().RemoveWatcher(&watchers.back());
        spares.emplace_back(&go.GetTransform());
    }
}

Transform& Spline::AppendPoint(const Vec3& localPosition) {
    CheckStructure();
    int index = static_cast<int>(points.size());
    Transform* spare = nullptr;
    while (!spare && !spares.empty()) {
        spare = spares.back().Get();
        spares.pop_back();
    }
    Transform* made = spare;
    if (spare) {
        // The same point as a new child: named, placed, then switched on at the end of the children.
        GameObject& go = spare->GetGameObject();
        // Switched off by itself first, so that leaving the inactive holder does not make it
        // active before it has its place.
        go.SetActive(false);
        go.SetName("Point " + std::to_string(index));
        spare->SetParent(&GetTransform(), false);
        spare->SetLocalPosition(localPosition);
        go.SetActive(true);
    } else {
        made = &GameObject::Create("Point " + std::to_string(index), &GetTransform()).GetTransform();
        made->SetLocalPosition(localPosition);
    }
    Transform& t = *made;
    points.push_back(localPosition);
    Watch(t, index);
    // The new child is accounted for here; otherwise the next query would see a changed count and
    // rebuild the whole curve.
    knownChildren = GetTransform().ChildCount();
    if (points.size() > 1) {
        segments.emplace_back();
        starts.push_back(0);
    }
    // The previous last segment changes as well, its mirrored neighbour giving way to the new
    // point: adding index 3 rebuilds segments 1 and 2.
    MarkAround(index);
    return t;
}

void Spline::AppendPoints(std::span<const Vec3> localPositions, std::vector<Transform*>* created) {
    for (const Vec3& p : localPositions) {
        Transform& t = AppendPoint(p);
        if (created) created->push_back(&t);
    }
}

} // namespace Platform
