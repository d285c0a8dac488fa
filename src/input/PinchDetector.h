#pragma once

namespace BrelkTools::TouchInput {

/// Two-finger pinch and turn from this frame's touches.
class PinchDetector {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;
    /// Degrees.
    static constexpr float minTurnAngle = 0.1f;
    /// Pixels.
    static constexpr float minPinchDistance = 0.1f;

    /// Distance between the two fingers and its change this frame (0 when the change is at most
    /// minPinchDistance).
    static inline float pinchDistance = 0;
    static inline float pinchDistanceDelta = 0;
    /// Angle of the segment from the first finger to the second, counter-clockwise from +x in
    /// [0, 360), and its shortest signed change this frame times pinchTurnRatio (0 when the
    /// change is at most minTurnAngle).
    static inline float turnAngle = 0;
    static inline float turnAngleDelta = 0;

    /// Resets the four results, then computes them when exactly two touches are down and at least
    /// one of them moved this frame.
    static void CalculatePinch();
    /// The [0, 360) angle of `x`, `y` counter-clockwise from +x.
    static float Angle(float x, float y);
};

} // namespace BrelkTools::TouchInput
