#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// A colour key of a Gradient (its alpha is ignored: alpha has keys of its own).
struct GradientColorKey {
    Color color = Color::White();
    float time = 0;
    template <class V> void Reflect(V& v) {
        v("color", color);
        v("time", time);
    }
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    template <class V> void Reflect(V& v) {
        v("alpha", alpha);
        v("time", time);
    }
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode : std::uint8_t {
    Blend, ///< linear between neighbouring keys
    Fixed, ///< the colour of the first key at or after the time
};

/// A colour gradient over 0..1 with separate colour and alpha keys, used as a data field:
/// `{"colorKeys": [{"color": [1,0,0,1], "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}],
/// "mode": "Blend"}`. With no keys it is opaque white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    /// From `a` at 0 to `b` at 1, colour and alpha.
    static Gradient TwoColors(Color a, Color b);
    /// Colour at `time` (clamped to 0..1; held flat outside the first and last keys).
    Color Evaluate(float time) const;

    template <class V> void Reflect(V& v) {
        v("colorKeys", colorKeys);
        v("alphaKeys", alphaKeys);
        v("mode", mode);
    }
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::GradientMode, {Platform::GradientMode::Blend, "Blend"},
                  {Platform::GradientMode::Fixed, "Fixed"});
