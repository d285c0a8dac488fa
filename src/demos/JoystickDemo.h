#pragma once

#include "input/VirtualJoystick.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

namespace Gravik {

/// Drives the joystick showcase scene: `target` walks on the ground (x, z) after the stick's
/// input, `speed` units a second at full deflection, kept within `arenaHalfSize` of the origin,
/// facing where it goes. "NextMode" cycles the stick through fixed, floating (follow) and
/// dynamic (under the finger) and names the mode on `modeText`. Each lift logs where it stands.
class JoystickDemo final : public Platform::Behaviour {
    GRAVIK_OBJECT(JoystickDemo, Platform::Behaviour)

public:
    void Start() override;
    void Update() override;
    /// Fixed → Follow → Default → Fixed; the stick is put back at rest.
    void NextMode();

    Platform::Ref<BrelkTools::VirtualJoysticks::VirtualJoystick> joystick;
    Platform::Ref<Platform::Transform> target;
    Platform::Ref<Platform::Text> modeText;
    float speed = 4;
    float arenaHalfSize = 4;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("joystick", joystick);
        v("target", target);
        v("modeText", modeText);
        v("speed", speed);
        v("arenaHalfSize", arenaHalfSize);
    }

private:
    void ShowMode();

    bool wasTouched = false;
};

} // namespace Gravik
