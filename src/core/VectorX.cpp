/*
 * Holds the vector helpers that need more than an inline expression: line intersection, squared
 * distance and a random draw from an interval.
 */
#include "core/VectorX.h"

#include <cmath>

#include "platform/engine/Random.h"

namespace NimbKit {

Platform::Vec3 MathfExtensions::scratch{0};

bool Vector3Extensions::LineLineIntersection(Vec3& intersection, Vec3 p1, Vec3 v1, Vec3 p2, Vec3 v2) {
    const Vec3 d = p2 - p1;
    const Vec3 cross12 = glm::cross(v1, v2);
    const Vec3 cross32 = glm::cross(d, v2);
    const float planar = glm::dot(d, cross12);
    const float sqr = glm::dot(cross12, cross12);
    // Planar is near 0 when the lines share a plane, sqr when they are parallel. From the origin
    // along (1,0,0) against (2,-1,0) along (0,1,0), the factor is 2 / 1 and the hit (2,0,0).
    if (std::fabs(planar) < 0.0001f && sqr > 0.0001f) {
        intersection = p1 + v1 * (glm::dot(cross32, cross12) / sqr);
        return true;
    }
    intersection = Vec3(0);
    return false;
}

float MathfExtensions::OpimizedSubstractSqrMagnitude(const Platform::Vec3& a, const Platform::Vec3& b) {
    scratch.x = a.x - b.x;
    scratch.y = a.y - b.y;
    scratch.z = a.z - b.z;
    return scratch.x * scratch.x + scratch.y * scratch.y + scratch.z * scratch.z;
}

} // namespace NimbKit

namespace BrelkTools::Core::Extensions {

float VectorX::RandomRange(Vec2 interval) {
    return Platform::Random::Range(interval.x, interval.y);
}

} // namespace BrelkTools::Core::Extensions
