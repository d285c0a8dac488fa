/*
 * Spreads points over a flat disc: each index turns by a fixed fraction of a circle, and its
 * distance from the centre is a power of its progress through the sequence. The returning overload
 * wraps the one that refills a caller's vector.
 */
#include "core/PointInsideCircle.h"

#include <algorithm>
#include <cmath>

namespace NimbKit::Helpers {

std::vector<Platform::Vec3> PointInsideCircle::Generate(const Platform::Vec3& position,
                                                        const Platform::Quat& rotation, float pointRadius,
                                                        int numberOfPosition) {
    std::vector<Platform::Vec3> out;
    Generate(position, rotation, pointRadius, numberOfPosition, out);
    return out;
}

void PointInsideCircle::Generate(const Platform::Vec3& position, const Platform::Quat& rotation,
                                 float pointRadius, int numberOfPosition, std::vector<Platform::Vec3>& out) {
    out.clear();
    if (numberOfPosition <= 0) return;
    const int n = numberOfPosition;
    // Equals |pointRadius| · √n, so the disc's area grows with the count: 0.5 and 4 points give 1.
    const float radius = std::sqrt(pointRadius * pointRadius * static_cast<float>(n));
    // At least 2, so a single point divides by 1, not 0.
    const float b = static_cast<float>(std::max(2, n));
    constexpr float twoPi = 6.28318530717958647692f;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float c = std::pow(static_cast<float>(i) / (b - 1), powFactor);
        float angle = turnFraction * twoPi * static_cast<float>(i);
        Platform::Vec3 local(radius * c * std::cos(angle), 0, radius * c * std::sin(angle));
        out.push_back(position + rotation * local);
    }
}

} // namespace NimbKit::Helpers
