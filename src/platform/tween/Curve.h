#pragma once

#include <vector>

namespace Platform {

/// One key of a Curve: the curve passes through (time, value) with the given slopes on each side.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;  ///< slope arriving at the key
    float outTangent = 0; ///< slope leaving the key

    template <class V> void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

/// A key-framed curve: cubic Hermite segments between keys sorted by time, held flat before the
/// first key and after the last. Used as a data field (`{"keys": [{"time": 0, "value": 0,
/// "inTangent": 1, "outTangent": 1}, ...]}`) and to ease tweens.
struct Curve {
    std::vector<CurveKey> keys;

    /// Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// S-shaped from (t0, v0) to (t1, v1), flat at both ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    /// Value at `time`; 0 for a curve without keys, the key's value for a single key. Keys out of
    /// time order (hand-edited data) are evaluated as if sorted.
    float Evaluate(float time) const;
    /// Value at `fraction` (0..1) of the way from the first key's time to the last's: how tweens
    /// use a curve as their ease.
    float EvaluateNormalized(float fraction) const;
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    int Length() const { return static_cast<int>(keys.size()); }
    /// Inserts a key keeping the time order; returns its index.
    int AddKey(CurveKey key);

    template <class V> void Reflect(V& v) { v("keys", keys); }
    friend bool operator==(const Curve&, const Curve&) = default;
};

} // namespace Platform
