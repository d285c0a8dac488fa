#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Tween.h"

namespace Utils {

/// Turns its object about its local forward axis in whole steps (a loading spinner, a clock hand):
/// `rotateStep` positions per turn, one turn every `rotateSpeed` seconds, for as long as it is
/// enabled. A step count below 1 counts as 1; a turn time of 0 or less (or not finite) as 1 s.
class StepRotator : public Platform::Behaviour {
    GRAVIK_OBJECT(StepRotator, Platform::Behaviour)

public:
    enum class RotationDirections : std::int32_t { Right = 0, Left = 1 };

    Platform::Tween rotateTweener;
    float rotateSpeed = 1;
    int rotateStep = 8;
    RotationDirections rotationDirection = RotationDirections::Right;

    /// Starts the endless turn from 0.
    void OnEnable() override;
    /// Kills the turn.
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("rotateSpeed", rotateSpeed);
        v("rotateStep", rotateStep);
        v("rotationDirection", rotationDirection);
    }

private:
    void Apply(float angle);
};

} // namespace Utils

GRAVIK_ENUM_NAMES(Utils::StepRotator::RotationDirections,
                  {Utils::StepRotator::RotationDirections::Right, "Right"},
                  {Utils::StepRotator::RotationDirections::Left, "Left"});
