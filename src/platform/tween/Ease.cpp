/*
 * Maps progress in 0..1 to an eased value through one closed formula per ease. EaseValue clamps
 * its input but not its result, so the back and elastic eases can leave 0..1. The InOut forms join
 * a half-scale In and Out at t = 0.5, and u, the remaining progress, mirrors the Out halves.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float pi = 3.14159265358979f;

float Bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Elastic(float t, float amplitude, bool in) {
    // Exact ends, since the decaying wave alone does not quite settle at 0 or 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The amplitude never drops below 1: a smaller one would not reach the end value.
    float a = std::max(1.0f, amplitude / defaultOvershoot);
    constexpr float period = 0.3f;
    // Phase shift that makes the wave start at -1, so the Out form begins at 0. With a = 1 it is a
    // quarter period, 0.075.
    float s = period / (2 * pi) * std::asin(1 / a);
    if (in) {
        t -= 1;
        return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * pi) / period));
    }
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * pi) / period) + 1;
}
} // namespace

float EaseValue(Ease ease, float t, float overshoot) {
    // A non-finite t counts as 0, which keeps NaN out of the formulas.
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    const float u = 1 - t;
    switch (ease) {
    case Ease::Linear:
    case Ease::Curve:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - u * u;
    case Ease::InOutQuad:
        // Both halves give 0.5 at the middle; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
        return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1 - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
    case Ease::InExpo:
        // The power alone would give 2^-10 at t = 0, a visible jump from the start value.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0 || t >= 1) return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - u * u);
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - 4 * u * u) + 1) / 2;
    case Ease::InElastic:
        return Elastic(t, overshoot, true);
    case Ease::OutElastic:
        return Elastic(t, overshoot, false);
    case Ease::InOutElastic:
        return t < 0.5f ? Elastic(2 * t, overshoot, true) / 2
                        : 0.5f + Elastic(2 * t - 1, overshoot, false) / 2;
    case Ease::InBack:
        // Dips below 0 before rising: with overshoot 1, t = 0.25 gives -0.03125, and t = 1 still
        // gives 1.
        return (overshoot + 1) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
        float v = t - 1;
        return 1 + (overshoot + 1) * v * v * v + overshoot * v * v;
    }
    case Ease::InOutBack: {
        float s = overshoot * 1.525f;
        if (t < 0.5f) return (4 * t * t * ((s + 1) * 2 * t - s)) / 2;
        float v = 2 * t - 2;
        return (v * v * ((s + 1) * v + s) + 2) / 2;
    }
    case Ease::InBounce:
        // The Out bounce with both time and value reversed.
        return 1 - Bounce(1 - t);
    case Ease::OutBounce:
        return Bounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that matches no case; it eases linearly.
    return t;
}

} // namespace Platform
