/*
 * Measures how two fingers spread and turn between the previous and current frame. CalculatePinch
 * publishes its results in static members that hold for one call only, so it should run once per
 * frame before they are read.
 */
#include "input/PinchDetector.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/input/InputSystem.h"

namespace BrelkTools::TouchInput {

using namespace Platform;

float PinchDetector::Angle(float x, float y) {
    // The zero vector has no angle, and the division below would be 0 / 0.
    if (x == 0 && y == 0) return 0;
    // The unsigned angle to +x, replaced by 360 minus it below the axis.
    float unsignedAngle = std::acos(std::clamp(x / std::sqrt(x * x + y * y), -1.0f, 1.0f)) * 57.29578f;
    // For (0, -1) the unsigned angle is 90, giving 270.
    float a = y < 0 ? 360.0f - unsignedAngle : unsignedAngle;
    return a >= 360.0f ? a - 360.0f : a;
}

void PinchDetector::CalculatePinch() {
    pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0;
    const InputSystem& input = Engine::Current().Get<InputSystem>();
    if (input.TouchCount() != 2) return;
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) return;
    // Each finger's last position is rebuilt from its delta, so no state is carried between
    // frames.
    Vec2 previousA = a.position - a.deltaPosition;
    Vec2 previousB = b.position - b.deltaPosition;

    pinchDistance = glm::distance(a.position, b.position);
    pinchDistanceDelta = pinchDistance - glm::distance(previousA, previousB);
    // The distance is zeroed along with its change, so 0 means no pinch this frame, not touching
    // fingers.
    if (std::abs(pinchDistanceDelta) <= minPinchDistance) pinchDistance = pinchDistanceDelta = 0;

    Vec2 now = b.position - a.position;
    Vec2 before = previousB - previousA;
    turnAngle = Angle(now.x, now.y);
    // Taking the shortest way round matters at the wrap: from 350 to 10 degrees is a change of 20,
    // not -340, reported as about 31.4 after the ratio.
    turnAngleDelta = Math::DeltaAngle(Angle(before.x, before.y), turnAngle);
    if (std::abs(turnAngleDelta) > minTurnAngle)
        turnAngleDelta *= pinchTurnRatio;
    else
        turnAngle = turnAngleDelta = 0;
}

} // namespace BrelkTools::TouchInput
