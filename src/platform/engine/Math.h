#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// World axes: +X right, +Y up, +Z forward (left-handed). Angles are degrees.
namespace Axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
} // namespace Axis

/// RGBA colour with float channels in 0..1 (values above 1 are allowed for HDR
/// tints).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    /// Component-wise linear interpolation, t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);
    friend bool operator==(const Color&, const Color&) = default;
};
Color operator*(const Color& a, const Color& b);
Color operator*(const Color& a, float s);

/// Axis-aligned rectangle: position is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    /// Edges included.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// 32-bit mask over the layers 0..31.
struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

namespace Math {

inline constexpr float epsilon = 1e-6f;

/// Quaternion from Euler degrees, applied Z first, then X, then Y.
Quat Euler(const Vec3& degrees);
/// Euler degrees (each in 0..360) that Euler() turns back into the same
/// rotation.
Vec3 ToEuler(const Quat& q);
/// Rotation turning +Z onto `forward` with +Y as close to `up` as possible. A
/// zero forward gives the identity; an up parallel to forward picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::up);
/// Rotation of `degrees` about `axis` (identity for a zero axis).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Unit vector, or `fallback` for a zero or non-finite input. Never NaN.
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback = Vec3(0));
Vec2 SafeNormalize(const Vec2& v, const Vec2& fallback = Vec2(0));
/// Normalised quaternion, identity for a degenerate one.
Quat SafeNormalize(const Quat& q);
/// Unsigned angle between two vectors in degrees (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
/// Signed angle from a to b around axis, degrees in -180..180.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
/// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Round to nearest, halves to even.
int RoundToInt(float v);
/// Critically damped smoothing towards target (velocity carried by the caller).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
/// Translation-rotation-scale matrix.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
/// Projects v onto the plane with the given normal.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

} // namespace Math
} // namespace Platform
