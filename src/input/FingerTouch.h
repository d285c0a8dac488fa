#pragma once

#include "platform/engine/Math.h"

namespace BrelkTools::TouchInput {

/// One finger the touch manager follows, from its touch-down to its touch-up. Handlers receive
/// it by reference during the event only: copy what is needed.
struct FingerTouch {
    /// The finger id (the platform's small id).
    int id = 0;
    /// Screen position now, in pixels (origin bottom-left).
    Platform::Vec2 current{0};
    /// Position at the end of the previous frame.
    Platform::Vec2 previous{0};
    /// Position at touch down.
    Platform::Vec2 start{0};
    /// Seconds (scaled) the finger has been held.
    float holdDuration = 0;
    /// The pointer is over an interface element.
    bool isOverUI = false;

    /// Movement this frame: current − previous.
    Platform::Vec2 Delta() const { return current - previous; }
    /// Movement since touch down: current − start.
    Platform::Vec2 Diff() const { return current - start; }
};

/// Places a component in the engine's script execution order: a component type writes
/// `static constexpr int executionOrder = ScriptOrder{N}.order;`.
struct ScriptOrder {
    int order = 0;
};

} // namespace BrelkTools::TouchInput
