/*
 * Colour, angle, rotation, vector and smoothing helpers on top of glm, with no state between
 * calls. Angles enter and leave in degrees and become radians only around the trigonometric calls.
 * The rotation and angle functions pass their vectors through SafeNormalize, whose fallback lets
 * them pick a defined result for zero input. Euler and ToEuler are a pair built on the same axis
 * order, so a change to one needs the matching change in the other.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color operator*(const Color& a, float s) {
    // Alpha is scaled along with the colour channels.
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

namespace Math {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float; this brings it back
    // to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = SafeNormalize(axis);
    if (n == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), n);
}

Quat Euler(const Vec3& degrees) {
    Quat qx = AngleAxis(degrees.x, Axis::right);
    Quat qy = AngleAxis(degrees.y, Axis::up);
    Quat qz = AngleAxis(degrees.z, Axis::forward);
    // The right-hand factor acts first, so z turns before x, and x before y.
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& qIn) {
    Quat q = SafeNormalize(qIn);
    // Rotation matrix of qy*qx*qz; its element m[2][1] (row 1, column 2) is
    // -sin(x).
    glm::mat3 m = glm::mat3_cast(q);
    float sinX = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0, z = 0;
    // 0.9999 lies about 0.8 degrees from straight up or down. Closer than that, the terms used for
    // y and z both shrink towards zero and their angles turn unreliable.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Near x = 90 only y - z can be recovered: (90, 50, 20) comes back as about (90, 30, 0),
        // the same rotation.
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = SafeNormalize(forwardIn);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 upDir = SafeNormalize(upIn, Axis::up);
    Vec3 r = glm::cross(upDir, f);
    // For unit inputs this is the squared sine of the angle between them, so it catches opposite
    // directions as well as equal ones.
    if (glm::dot(r, r) < 1e-12f) {
        // Up parallel to forward: take any perpendicular up.
        upDir = std::abs(f.y) < 0.99f ? Axis::up : Axis::forward;
        r = glm::cross(upDir, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    // The columns are the images of +X, +Y and +Z, so +Z lands on the forward direction.
    glm::mat3 m(r, u, f);
    return SafeNormalize(glm::quat_cast(m));
}

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    float len2 = glm::dot(v, v);
    // Written as a negated test so that a NaN length also takes the fallback.
    if (!(len2 > 1e-20f) || !Finite(v)) return fallback;
    return v / std::sqrt(len2);
}

Vec2 SafeNormalize(const Vec2& v, const Vec2& fallback) {
    float len2 = glm::dot(v, v);
    if (!(len2 > 1e-20f) || !std::isfinite(len2)) return fallback;
    return v / std::sqrt(len2);
}

Quat SafeNormalize(const Quat& q) {
    float len2 = glm::dot(q, q);
    if (!(len2 > 1e-20f) || !std::isfinite(len2)) return Quat(1, 0, 0, 0);
    return q / std::sqrt(len2);
}

float Angle(const Vec3& a, const Vec3& b) {
    Vec3 na = SafeNormalize(a), nb = SafeNormalize(b);
    if (na == Vec3(0) || nb == Vec3(0)) return 0;
    // Without the clamp, rounding on nearly parallel vectors could take the dot product past 1 and
    // make acos return NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)));
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = Angle(a, b);
    // Only the side the axis points to matters, not its length. A zero dot product counts as
    // positive.
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself lets callers compare for arrival exactly. A negative maxDelta
    // moves away from the target.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the remainder is -340, which becomes 20 below.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float v) {
    // Avoids dividing by zero. A reversed range works: a = 10, b = 0, v = 7.5 gives 0.25.
    if (a == b) return 0;
    return Clamp01((v - a) / (b - a));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

int RoundToInt(float v) {
    // Follows the current floating-point rounding mode; under the default, 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(v));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of e^-x. With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is
    // 0.4 and this is about 0.670; going from 0 to 10 at rest then yields about 0.616 and a
    // velocity of about 10.7.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the working target moves to match, while originalTo
    // keeps the real one for the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the real target from either side; the value then stops on it
    // with no velocity left.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    // Each axis is smoothed alone, so maxSpeed limits each component rather than the length of the
    // velocity.
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns equals multiplying by the scale on the right: points are
    // scaled, then rotated, then moved.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    Vec3 n = SafeNormalize(normal);
    // A zero normal gives n = 0 and returns v unchanged.
    return v - n * glm::dot(v, n);
}

} // namespace Math
} // namespace Platform
