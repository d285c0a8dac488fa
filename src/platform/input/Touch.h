#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// Where a finger is in its life. A touch reports Began on its first frame, then Moved or
/// Stationary, and Ended or Canceled on its last frame (never on the same frame as Began).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during one frame.
struct Touch {
    /// Small id: the lowest slot free when the finger went down, reused once the touch has ended.
    int fingerId = 0;
    /// Pixels, origin bottom-left, y up.
    Vec2 position{0};
    /// Movement since the previous frame's report (zero on Began).
    Vec2 deltaPosition{0};
    /// Position when the finger went down.
    Vec2 startPosition{0};
    TouchPhase phase = TouchPhase::Began;
    /// 1 for a lone touch; 2, 3... when it starts close in time and place to the previous tap.
    int tapCount = 1;
    /// Unscaled seconds since this touch was last reported (0 on Began).
    float deltaTime = 0;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::TouchPhase, {Platform::TouchPhase::Began, "Began"},
                  {Platform::TouchPhase::Moved, "Moved"}, {Platform::TouchPhase::Stationary, "Stationary"},
                  {Platform::TouchPhase::Ended, "Ended"}, {Platform::TouchPhase::Canceled, "Canceled"});
