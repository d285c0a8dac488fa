#pragma once

#include <cstdint>

#include "platform/engine/Reflect.h"

namespace Platform {

/// The easing curves of the tweens. Each maps a progress t in 0..1 to an eased progress with
/// f(0) = 0 and f(1) = 1 (Back and Elastic overshoot in between). `Curve` means "eased by a
/// key-framed curve" and is set by Tween::SetEase(const Curve&).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Curve,
};

/// Overshoot of the Back eases unless a tween sets its own.
inline constexpr float defaultOvershoot = 1.70158f;
/// The ease of a tween that sets none.
inline constexpr Ease defaultEase = Ease::OutQuad;

/// Eased progress for `t` (clamped to 0..1). `overshoot` shapes the Back eases and, as the
/// amplitude, the Elastic ones. `Ease::Curve` (which needs a curve) evaluates as Linear here.
float EaseValue(Ease ease, float t, float overshoot = defaultOvershoot);

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::Ease, {Platform::Ease::Linear, "Linear"}, {Platform::Ease::InSine, "InSine"},
                  {Platform::Ease::OutSine, "OutSine"}, {Platform::Ease::InOutSine, "InOutSine"},
                  {Platform::Ease::InQuad, "InQuad"}, {Platform::Ease::OutQuad, "OutQuad"},
                  {Platform::Ease::InOutQuad, "InOutQuad"}, {Platform::Ease::InCubic, "InCubic"},
                  {Platform::Ease::OutCubic, "OutCubic"}, {Platform::Ease::InOutCubic, "InOutCubic"},
                  {Platform::Ease::InQuart, "InQuart"}, {Platform::Ease::OutQuart, "OutQuart"},
                  {Platform::Ease::InOutQuart, "InOutQuart"}, {Platform::Ease::InQuint, "InQuint"},
                  {Platform::Ease::OutQuint, "OutQuint"}, {Platform::Ease::InOutQuint, "InOutQuint"},
                  {Platform::Ease::InExpo, "InExpo"}, {Platform::Ease::OutExpo, "OutExpo"},
                  {Platform::Ease::InOutExpo, "InOutExpo"}, {Platform::Ease::InCirc, "InCirc"},
                  {Platform::Ease::OutCirc, "OutCirc"}, {Platform::Ease::InOutCirc, "InOutCirc"},
                  {Platform::Ease::InElastic, "InElastic"}, {Platform::Ease::OutElastic, "OutElastic"},
                  {Platform::Ease::InOutElastic, "InOutElastic"}, {Platform::Ease::InBack, "InBack"},
                  {Platform::Ease::OutBack, "OutBack"}, {Platform::Ease::InOutBack, "InOutBack"},
                  {Platform::Ease::InBounce, "InBounce"}, {Platform::Ease::OutBounce, "OutBounce"},
                  {Platform::Ease::InOutBounce, "InOutBounce"}, {Platform::Ease::Curve, "Curve"});
