#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace NimbKit {

/// A float interval with both ends included. No order is enforced: `min` may exceed `max`.
struct Range {
    float min = 0;
    float max = 0;

    Range() = default;
    Range(float min, float max) : min(min), max(max) {}
    explicit Range(Platform::Vec2 v) : min(v.x), max(v.y) {}

    /// Where `value` lies between min (0) and max (1), clamped to 0..1. An empty interval
    /// (min == max) gives 0 at or below min and 1 above it, never NaN.
    float Percent(float value) const;
    /// min + (max − min) × t, with t clamped to 0..1.
    float Lerp(float t) const;
    float Magnitude() const { return max - min; }
    float Center() const { return (min + max) * 0.5f; }
    bool Contain(float value) const { return min <= value && value <= max; }
    /// Below min gives min, else above max gives max (checked in that order).
    float Clamp(float value) const;
    /// A uniform draw from the engine's generator in [min, max], both ends included.
    float Random() const;
    /// "min: <min> - max: <max>".
    std::string ToString() const;
    Platform::Vec2 ToVector2() const { return {min, max}; }

    template <class V> void Reflect(V& v) {
        v("min", min);
        v("max", max);
    }
    friend bool operator==(const Range&, const Range&) = default;
};

/// An integer interval with both ends included.
struct RangeInt {
    int min = 0;
    int max = 0;

    RangeInt() = default;
    RangeInt(int min, int max) : min(min), max(max) {}
    /// Each coordinate rounded to the nearest integer, halves to even.
    explicit RangeInt(Platform::Vec2 v);

    int Magnitude() const { return max - min; }
    /// (min + max) / 2, truncated toward zero.
    int Center() const { return (min + max) / 2; }
    bool Contain(int value) const { return min <= value && value <= max; }
    int Clamp(int value) const;
    /// A uniform draw in [min, max], both ends included (min when max < min).
    int Random() const;
    std::string ToString() const;
    Platform::Vec2 ToVector2() const { return {static_cast<float>(min), static_cast<float>(max)}; }

    template <class V> void Reflect(V& v) {
        v("min", min);
        v("max", max);
    }
    friend bool operator==(const RangeInt&, const RangeInt&) = default;
};

} // namespace NimbKit
