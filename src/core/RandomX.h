#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace BrelkTools::Core::Extensions {

/// A ray: an origin and a direction (not necessarily of unit length).
struct RandomRayResult {
    Platform::Vec3 origin{0};
    Platform::Vec3 direction{0};
};

/// Random values from the engine's generator.
class RandomX {
public:
    /// `count` integers (none for a negative count). Without `unique` each is drawn in
    /// [min, max). With `unique` they are drawn without replacement from min … max − 1; once
    /// that pool is used up the remaining elements stay 0.
    static std::vector<int> GetRandomNumbers(int min, int max, int count, bool unique);

    /// An index drawn with the given weights: the first index whose running sum reaches a
    /// uniform draw in [0, total]. A zero weight is never picked; with no positive weight at
    /// all the last index is returned. Throws `std::out_of_range` on an empty array.
    static int PickRandomFromWeightedProbabilityArray(const std::vector<float>& weights);

    /// A ray from `origin` along `direction` tilted by a random angle in `angleRangeA` (degrees)
    /// about one axis perpendicular to it and a random angle in `angleRangeB` about the other,
    /// its direction scaled by `length`.
    static RandomRayResult RandomRay(const Platform::Vec3& origin, const Platform::Vec3& direction,
                                     const Platform::Vec2& angleRangeA, const Platform::Vec2& angleRangeB,
                                     float length = 1);

    /// Each component an independent draw in [min, max].
    static Platform::Vec2 RandomVector2(float min, float max);
    static Platform::Vec2 RandomVector2(float minX, float maxX, float minY, float maxY);
    static Platform::Vec3 RandomVector3(float min, float max);
    static Platform::Vec3 RandomVector3(const Platform::Vec3& min, const Platform::Vec3& max);
    static Platform::Vec3 RandomVector3(float minX, float maxX, float minY, float maxY, float minZ,
                                        float maxZ);

    /// Euler angles each in [−180, 180] degrees.
    static Platform::Quat RandomQuaternion();
};

} // namespace BrelkTools::Core::Extensions
