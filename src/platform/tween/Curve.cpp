/*
 * Evaluates key-framed curves by finding the two keys around a time and blending them with the
 * cubic Hermite formula. The factories build two-key curves, while EvaluateNormalized maps a
 * fraction onto the key times and passes it to Evaluate.
 */
#include "platform/tween/Curve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Coinciding times would divide by zero, so the slope falls back to 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve{{CurveKey{t0, v0, 0, 0}, CurveKey{t1, v1, 0, 0}}};
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve{{CurveKey{t0, value, 0, 0}, CurveKey{t1, value, 0, 0}}};
}

namespace {
float Segment(const CurveKey& a, const CurveKey& b, float time) {
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights for the two values and two slopes. With flat slopes from 0 to 1, s = 0.25
    // gives 0.15625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // An infinite tangent is a step: hold the left value until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return s < 1 ? a.value : b.value;
    // Slopes are per unit of time while s is a fraction, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool Sorted(const std::vector<CurveKey>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const CurveKey& x, const CurveKey& y) { return x.time < y.time; });
}
} // namespace

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (!Sorted(keys)) {
        // Sorts a copy because the method is const; stable sorting keeps keys of equal time in
        // their stored order.
        Curve sorted = *this;
        std::stable_sort(sorted.keys.begin(), sorted.keys.end(),
                         [](const CurveKey& x, const CurveKey& y) { return x.time < y.time; });
        return sorted.Evaluate(time);
    }
    if (!std::isfinite(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The range checks above guarantee a key after the time and one at or before it, so both it
    // and it - 1 are valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    return Segment(a, b, time);
}

float Curve::EvaluateNormalized(float fraction) const {
    // Without keys the fraction passes through unchanged, a linear ease.
    if (keys.empty()) return fraction;
    return Evaluate(StartTime() + fraction * (EndTime() - StartTime()));
}

int Curve::AddKey(CurveKey key) {
    // Expects keys already in order; a key with an existing time goes after its equals.
    auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    auto at = keys.insert(it, key);
    return static_cast<int>(at - keys.begin());
}

} // namespace Platform
