#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace NimbKit::Helpers {

/// Points spread evenly on a disc (a sunflower spiral): the first is the centre, and each point
/// gets about pi * pointRadius^2 of area.
class PointInsideCircle {
public:
    static inline float turnFraction = 1.618034f;
    static inline float powFactor = 0.5f;

    /// `numberOfPosition` world points on a disc of radius sqrt(pointRadius^2 * n) around
    /// `position`, in the plane given by `rotation` (its local x-z plane). None for n <= 0.
    static std::vector<Platform::Vec3> Generate(const Platform::Vec3& position,
                                                const Platform::Quat& rotation, float pointRadius,
                                                int numberOfPosition);
    /// The same into `out` (cleared first), allocating only when it must grow.
    static void Generate(const Platform::Vec3& position, const Platform::Quat& rotation, float pointRadius,
                         int numberOfPosition, std::vector<Platform::Vec3>& out);
};

} // namespace NimbKit::Helpers
