#pragma once

#include "platform/engine/Math.h"

namespace NimbKit {

/// 2D vector helpers of the framework.
class Vector2Extensions {
public:
    using Vec2 = Platform::Vec2;
    using Vec3 = Platform::Vec3;
    static Vec2 WithX(Vec2 v, float x) { return {x, v.y}; }
    static Vec2 WithY(Vec2 v, float y) { return {v.x, y}; }
    /// The two named axes take (v.x, v.y) in the order named; the third axis is 0.
    static Vec3 Vector3XY(Vec2 v) { return {v.x, v.y, 0}; }
    static Vec3 Vector3YX(Vec2 v) { return {v.y, v.x, 0}; }
    static Vec3 Vector3XZ(Vec2 v) { return {v.x, 0, v.y}; }
    static Vec3 Vector3ZX(Vec2 v) { return {v.y, 0, v.x}; }
    static Vec3 Vector3YZ(Vec2 v) { return {0, v.x, v.y}; }
    static Vec3 Vector3ZY(Vec2 v) { return {0, v.y, v.x}; }
};

/// 3D vector helpers of the framework.
class Vector3Extensions {
public:
    using Vec2 = Platform::Vec2;
    using Vec3 = Platform::Vec3;
    static Vec3 OnlyX(Vec3 v) { return {v.x, 0, 0}; }
    static Vec3 OnlyY(Vec3 v) { return {0, v.y, 0}; }
    static Vec3 OnlyZ(Vec3 v) { return {0, 0, v.z}; }
    static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
    static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
    static Vec2 ToVector2XY(Vec3 v) { return {v.x, v.y}; }
    static Vec2 ToVector2XZ(Vec3 v) { return {v.x, v.z}; }
    static Vec2 ToVector2YZ(Vec3 v) { return {v.y, v.z}; }
    /// The direction of `v` with length `magnitude`; a zero vector stays zero.
    static Vec3 WithMagnitude(Vec3 v, float magnitude) {
        return Platform::Math::SafeNormalize(v) * magnitude;
    }
    /// Where the line through p1 along v1 meets the line through p2 along v2. False and the zero
    /// vector when the lines are skew or parallel (or a direction is zero).
    static bool LineLineIntersection(Vec3& intersection, Vec3 p1, Vec3 v1, Vec3 p2, Vec3 v2);
};

class MathfExtensions {
public:
    /// |a − b|², through one scratch vector kept between calls (main thread only).
    static float OpimizedSubstractSqrMagnitude(const Platform::Vec3& a, const Platform::Vec3& b);

private:
    static Platform::Vec3 scratch;
};

} // namespace NimbKit

namespace BrelkTools::Core::Extensions {

/// Vector helpers of the tool kit; the same as the framework's, plus interval helpers.
class VectorX {
public:
    using Vec2 = Platform::Vec2;
    using Vec3 = Platform::Vec3;
    static Vec3 WithX(Vec3 v, float x) { return NimbKit::Vector3Extensions::WithX(v, x); }
    static Vec3 WithY(Vec3 v, float y) { return NimbKit::Vector3Extensions::WithY(v, y); }
    static Vec3 WithZ(Vec3 v, float z) { return NimbKit::Vector3Extensions::WithZ(v, z); }
    static Vec2 ToVector2XY(Vec3 v) { return {v.x, v.y}; }
    static Vec2 ToVector2XZ(Vec3 v) { return {v.x, v.z}; }
    static Vec2 ToVector2YZ(Vec3 v) { return {v.y, v.z}; }
    static Vec3 ToVector3XY(Vec2 v) { return NimbKit::Vector2Extensions::Vector3XY(v); }
    static Vec3 ToVector3YX(Vec2 v) { return NimbKit::Vector2Extensions::Vector3YX(v); }
    static Vec3 ToVector3XZ(Vec2 v) { return NimbKit::Vector2Extensions::Vector3XZ(v); }
    static Vec3 ToVector3ZX(Vec2 v) { return NimbKit::Vector2Extensions::Vector3ZX(v); }
    static Vec3 ToVector3YZ(Vec2 v) { return NimbKit::Vector2Extensions::Vector3YZ(v); }
    static Vec3 ToVector3ZY(Vec2 v) { return NimbKit::Vector2Extensions::Vector3ZY(v); }
    /// interval.x + (interval.y − interval.x) × t, t clamped to 0..1.
    static float Lerp(Vec2 interval, float t) { return Platform::Math::Lerp(interval.x, interval.y, t); }
    /// A draw from the engine's generator between interval.x and interval.y, both included.
    static float RandomRange(Vec2 interval);
};

} // namespace BrelkTools::Core::Extensions
