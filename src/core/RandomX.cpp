/*
 * Builds lists, weighted picks, rays, vectors and rotations from draws on the engine's generator.
 * The functions keep no state of their own, so results depend only on the arguments and the
 * generator's position. Component draws are made in a fixed order, which keeps a seeded sequence
 * repeatable.
 */
#include "core/RandomX.h"

#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/Random.h"

namespace BrelkTools::Core::Extensions {

using Platform::Random;
using Platform::Vec2;
using Platform::Vec3;

std::vector<int> RandomX::GetRandomNumbers(int min, int max, int count, bool unique) {
    std::vector<int> result(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
    if (!unique) {
        for (int& value : result) value = Random::Range(min, max);
        return result;
    }
    // Widened before subtracting, since the distance between two ints can exceed the int range.
    const long long span = static_cast<long long>(max) - min;
    if (span > (1 << 20)) {
        // Too wide to list: draw and redraw repeats (rare in so wide a pool).
        std::unordered_set<int> taken;
        for (int& value : result) {
            do value = Random::Range(min, max);
            while (!taken.insert(value).second);
        }
        return result;
    }
    // Each drawn value is erased, so it cannot come up again. With min 3, max 5 and count 4, the
    // result holds 3 and 4 in random order, then 0, 0. When max is not above min the pool starts
    // empty and every element stays 0.
    std::vector<int> pool;
    for (long long v = min; v < max; ++v) pool.push_back(static_cast<int>(v));
    for (int& value : result) {
        if (pool.empty()) break;
        const auto at = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        value = pool[at];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return result;
}

int RandomX::PickRandomFromWeightedProbabilityArray(const std::vector<float>& weights) {
    if (weights.empty()) throw std::out_of_range("Can't pick from an empty weight array !");
    float total = 0;
    for (float w : weights) total += w;
    const float r = Random::Range(0.0f, total);
    float sum = 0;
    // Weights {1, 0, 3} total 4 and give running sums 1, 1, 4: a draw of 1 picks index 0, and a
    // draw of 1.5 passes over index 1 and picks index 2.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        // A zero weight shares its boundary with the previous sum; it must not win there.
        if (weights[i] > 0 && r <= sum) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

RandomRayResult RandomX::RandomRay(const Vec3& origin, const Vec3& direction, const Vec2& angleRangeA,
                                   const Vec2& angleRangeB, float length) {
    const Vec3 forward = Platform::Math::SafeNormalize(direction, Platform::Axis::forward);
    // Two axes perpendicular to the direction; any helper not parallel to it will do.
    const Vec3 helper = std::fabs(forward.y) < 0.99f ? Platform::Axis::up : Platform::Axis::right;
    // Normalised because the helper is generally not perpendicular to the direction; the second
    // cross product joins two perpendicular unit vectors and needs no such step. For a direction
    // along +z, axisA is +x and axisB is +y.
    const Vec3 axisA = glm::normalize(glm::cross(helper, forward));
    const Vec3 axisB = glm::cross(forward, axisA);
    const float a = Random::Range(angleRangeA.x, angleRangeA.y);
    const float b = Random::Range(angleRangeB.x, angleRangeB.y);
    // The rightmost rotation acts first: the tilt about axisA, then the turn about the untilted
    // axisB.
    const Vec3 tilted = Platform::Math::AngleAxis(b, axisB) * (Platform::Math::AngleAxis(a, axisA) * forward);
    return {origin, tilted * length};
}

Vec2 RandomX::RandomVector2(float min, float max) {
    const float x = Random::Range(min, max);
    return {x, Random::Range(min, max)};
}
Vec2 RandomX::RandomVector2(float minX, float maxX, float minY, float maxY) {
    const float x = Random::Range(minX, maxX);
    return {x, Random::Range(minY, maxY)};
}
Vec3 RandomX::RandomVector3(float min, float max) {
    return RandomVector3(min, max, min, max, min, max);
}
Vec3 RandomX::RandomVector3(const Vec3& min, const Vec3& max) {
    return RandomVector3(min.x, max.x, min.y, max.y, min.z, max.z);
}
Vec3 RandomX::RandomVector3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    // Drawn in x, y, z order whatever the compiler's argument order.
    const float x = Random::Range(minX, maxX);
    const float y = Random::Range(minY, maxY);
    return {x, y, Random::Range(minZ, maxZ)};
}

Platform::Quat RandomX::RandomQuaternion() {
    // Separate statements fix the order of the draws as x, y, z.
    const float x = Random::Range(-1.0f, 1.0f) * 180.0f;
    const float y = Random::Range(-1.0f, 1.0f) * 180.0f;
    const float z = Random::Range(-1.0f, 1.0f) * 180.0f;
    return Platform::Math::Euler({x, y, z});
}

} // namespace BrelkTools::Core::Extensions
