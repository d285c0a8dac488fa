/*
 * Implements clamping, interpolation, random draws and text output for float and integer intervals
 * whose ends both count as inside.
 */
#include "core/Range.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace NimbKit {

float Range::Percent(float value) const {
    // Equal ends would divide by zero below.
    if (max == min) return value > max ? 1.0f : 0.0f;
    // A reversed interval also works: min 10, max 0 and value 2 give -8 / -10 = 0.8.
    return Platform::Math::Clamp01((value - min) / (max - min));
}

float Range::Lerp(float t) const {
    return min + (max - min) * Platform::Math::Clamp01(t);
}

float Range::Clamp(float value) const {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Range::Random() const {
    return Platform::Random::Range(min, max);
}

std::string Range::ToString() const {
    return fmt::format("min: {} - max: {}", min, max);
}

RangeInt::RangeInt(Platform::Vec2 v)
    : min(static_cast<int>(std::nearbyint(v.x))), max(static_cast<int>(std::nearbyint(v.y))) {}

int RangeInt::Clamp(int value) const {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int RangeInt::Random() const {
    // The engine's integer draw excludes its upper bound; shift the range where max + 1 would overflow.
    if (max < INT_MAX) return Platform::Random::Range(min, max + 1);
    // Draws from min - 1 to max - 1, then adds 1 to land in min to max.
    if (min > INT_MIN) return Platform::Random::Range(min - 1, max) + 1;
    // Here the interval spans every int, so any 32-bit draw is valid.
    return static_cast<int>(Platform::Engine::Current().Rng().NextUInt());
}

std::string RangeInt::ToString() const {
    return fmt::format("min: {} - max: {}", min, max);
}

} // namespace NimbKit
