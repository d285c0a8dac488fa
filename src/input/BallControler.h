#pragma once

#include "input/VirtualJoystick.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::VirtualJoysticks {

/// Rolls its object on the ground after a joystick: every frame it moves by
/// (inputNormalized.x, 0, inputNormalized.y) × frame time × `movementFactor` (units a second at any
/// deflection). Without `virtualJoystick` it takes the first joystick of the scene.
class BallControler final : public Platform::Behaviour {
    GRAVIK_OBJECT(BallControler, Platform::Behaviour)

public:
    void Update() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("virtualJoystick", virtualJoystick);
        v("movementFactor", movementFactor);
    }

    Platform::Ref<VirtualJoystick> virtualJoystick;
    float movementFactor = 1;
};

} // namespace BrelkTools::VirtualJoysticks
