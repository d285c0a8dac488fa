/*
 * Turns a time into a colour by sampling two independent key lists, one for colour and one for
 * alpha, with the same lookup.
 */
#include "platform/tween/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Gradient Gradient::TwoColors(Color a, Color b) {
    Gradient g;
    g.colorKeys = {{a, 0}, {b, 1}};
    g.alphaKeys = {{a.a, 0}, {b.a, 1}};
    return g;
}

namespace {
// Keys may come unsorted from hand-edited data: look them up by time without reordering.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    const Key* before = nullptr;
    const Key* after = nullptr;
    // With several keys at one time, `before` takes the last listed and `after` the first, so such
    // a pair makes a hard step.
    for (const Key& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return get(*after);
    if (!after) return get(*before);
    if (mode == GradientMode::Fixed || after->time <= before->time) return get(*after);
    // Keys at 0.2 and 0.6 with t 0.3 give f = 0.25; the test above keeps the divisor above zero.
    float f = (t - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) - get(*before)) * f;
}
} // namespace

Color Gradient::Evaluate(float time) const {
    // Infinite and NaN times read as 0.
    float t = std::clamp(std::isfinite(time) ? time : 0.0f, 0.0f, 1.0f);
    Vec3 rgb = Sample(colorKeys, t, mode, Vec3(1),
                      [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
    float a = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, a};
}

} // namespace Platform
