/*
 * Thin forwards to the tool kit's camera and object helpers, followed by code that does its own
 * work: type reference strings, a line cast along an arc, and geometry on closed 2D outlines. The
 * outline functions leave their input untouched and return a new list. Offsetting takes the
 * winding from the signed area to tell which side is outward. Simplifying marks points in a shared
 * keep list through a recursive helper, then copies the marked ones in their original order. The
 * cached module name is the one piece of state that outlasts a call.
 */
#include "core/GameObjectExtensions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/GameObjectX.h"

namespace NimbKit {

using namespace Platform;
using BrelkTools::Core::Extensions::CameraX;
using BrelkTools::Core::Extensions::GameObjectX;

void CameraExtensions::LayerCullingShow(Camera& camera, int layer) {
    CameraX::LayerCullingShow(camera, layer);
}
void CameraExtensions::LayerCullingShow(Camera& camera, std::string_view layerName) {
    CameraX::LayerCullingShow(camera, layerName);
}
void CameraExtensions::LayerCullingHide(Camera& camera, int layer) {
    CameraX::LayerCullingHide(camera, layer);
}
void CameraExtensions::LayerCullingHide(Camera& camera, std::string_view layerName) {
    CameraX::LayerCullingHide(camera, layerName);
}
void CameraExtensions::LayerCullingToggle(Camera& camera, int layer) {
    CameraX::LayerCullingToggle(camera, layer);
}
void CameraExtensions::LayerCullingToggle(Camera& camera, std::string_view layerName) {
    CameraX::LayerCullingToggle(camera, layerName);
}
bool CameraExtensions::LayerCullingIncludes(const Camera& camera, int layer) {
    return CameraX::LayerCullingIncludes(camera, layer);
}
bool CameraExtensions::LayerCullingIncludes(const Camera& camera, std::string_view layerName) {
    return CameraX::LayerCullingIncludes(camera, layerName);
}

void GameObjectExtensions::SetLayer(GameObject& object, int layer, bool recursively) {
    GameObjectX::SetLayer(object, layer, recursively);
}

const std::string& TypeExtensions::ModuleName() {
    // Worked out on the first call and reused after that. The error_code form of read_symlink
    // reports failure through `error` instead of throwing.
    static const std::string name = [] {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        // Where the program cannot name itself (the browser build) it is the game.
        if (error || exe.empty()) return std::string("gravik");
        return exe.stem().string();
    }();
    return name;
}

std::string TypeExtensions::GetClassRef(const TypeInfo* type) {
    if (!type) return {};
    return type->fullName + ", " + ModuleName();
}

bool PhysicsExtensions::CircularCast(const Vec3& center, const Vec3& axis, float radius,
                                     const Vec3& startDirection, float angle, int rayNumber, RaycastHit& hit,
                                     LayerMask layerMask, TriggerPolicy triggers) {
    hit = RaycastHit{};
    // Also guards the division by `rayNumber` below.
    if (rayNumber <= 0) return false;
    PhysicsWorld& world = PhysicsWorld::Current();
    const Vec3 p0 = center + Math::SafeNormalize(startDirection) * radius;
    Vec3 previous = p0;
    for (int i = 1; i <= rayNumber; ++i) {
        // Each point is turned from p0, not from the previous point, so rounding does not build up
        // along the arc. With `angle` 90 and `rayNumber` 3 the points lie at 30, 60 and 90
        // degrees, and the casts follow the chords between them.
        const Vec3 next =
            center + Math::AngleAxis(angle * static_cast<float>(i) / static_cast<float>(rayNumber), axis) *
                         (p0 - center);
        if (world.Linecast(previous, next, hit, layerMask, triggers)) return true;
        previous = next;
    }
    // Clears whatever a missed cast may have left in `hit`.
    hit = RaycastHit{};
    return false;
}

float PolygonExtensions::SignedArea2(const std::vector<Vec2>& points) {
    float area = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        // The modulo joins the last point to the first. The square (0,0), (1,0), (1,1), (0,1) sums
        // to 0 + 1 + 1 + 0 = 2, twice its area.
        const Vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<Vec2> PolygonExtensions::OffsetOutline(const std::vector<Vec2>& points, float offset) {
    const std::size_t n = points.size();
    const float area = n >= 3 ? SignedArea2(points) : 0;
    if (n < 3 || area == 0 || offset == 0 || !std::isfinite(offset)) return points;
    // The outward normal of an edge a→b: to its right on a counter-clockwise outline.
    const float side = area > 0 ? 1.0f : -1.0f;
    auto normal = [&](Vec2 a, Vec2 b) {
        const Vec2 d = Math::SafeNormalize(b - a);
        // On a counter-clockwise square the bottom edge has direction (1,0) and gives (0,-1),
        // pointing out of the shape; `side` flips this for clockwise outlines.
        return Vec2(d.y, -d.x) * side;
    };
    constexpr float miterLimit = 4;
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 previous = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
        const Vec2 n1 = normal(previous, here), n2 = normal(here, next);
        const Vec2 bisector = Math::SafeNormalize(n1 + n2, n1);
        const float cosHalf = glm::dot(bisector, n1);
        // Dividing by the cosine keeps both edges at the full offset: a right-angled corner has
        // cosHalf of about 0.707, so an offset of 1 moves it about 1.414. Near zero the quotient
        // would grow without bound, hence the cap.
        const float length = cosHalf > 1.0f / miterLimit ? offset / cosHalf : offset * miterLimit;
        out[i] = here + bisector * length;
    }
    return out;
}

namespace {

float DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    // Coinciding ends define no line, so the distance to the point itself is used and the division
    // below is avoided.
    if (length < 1e-12f) return glm::length(p - a);
    return std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / length;
}

// Expects `first` and `last` to be kept already. `last` may equal the point count, which the
// modulo maps to point 0.
void KeepFarPoints(const std::vector<Vec2>& points, std::size_t first, std::size_t last, float tolerance,
                   std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float farthest = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const float d = DistanceToLine(points[i], points[first], points[last % points.size()]);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    // A point exactly at the tolerance is dropped.
    if (farthest <= tolerance) return;
    keep[at] = true;
    // `at` lies strictly between the ends, so both ranges shrink and the recursion ends.
    KeepFarPoints(points, first, at, tolerance, keep);
    KeepFarPoints(points, at, last, tolerance, keep);
}

} // namespace

std::vector<Vec2> PolygonExtensions::SimplifyOutline(const std::vector<Vec2>& points, float tolerance) {
    const std::size_t n = points.size();
    // Written as a negation so that a NaN tolerance also returns the outline unchanged.
    if (n < 4 || !(tolerance > 0)) return points;
    // The outline is cut at point 0 and at the point farthest from it; each half is simplified
    // as an open line (the second one runs back to point 0, written as index n).
    std::size_t opposite = 1;
    float best = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const float d = glm::length(points[i] - points[0]);
        if (d > best) {
            best = d;
            opposite = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[opposite] = true;
    KeepFarPoints(points, 0, opposite, tolerance, keep);
    KeepFarPoints(points, opposite, n, tolerance, keep);
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(points[i]);
    if (out.size() >= 3) return out;
    // A sliver: keep the point farthest from the two kept ones so that an outline remains.
    std::size_t third = 0;
    best = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) continue;
        const float d = DistanceToLine(points[i], points[0], points[opposite]);
        if (d > best) {
            best = d;
            third = i;
        }
    }
    // For a unit square with tolerance 10, only corners 0 and 2 survive the passes above; corners
    // 1 and 3 tie at about 0.707, the first wins, and the triangle 0, 1, 2 is returned.
    keep[third] = true;
    out.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

} // namespace NimbKit
