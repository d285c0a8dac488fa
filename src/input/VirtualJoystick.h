#pragma once

#include "input/FingerTouch.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::VirtualJoysticks {

namespace Skins {
class Skin;
}

/// Where the stick sits: `Default` under the finger, `Follow` under the finger with the base
/// pulled after a finger beyond the radius, `Fixed` at its rest position (only touches near it
/// count), `Reset` like `Default` but back at rest on release.
enum class JoystickTypes { Default = 0, Follow = 1, Fixed = 2, Reset = 3 };
enum class DirectionTypes { Both = 0, Horizontal = 1, Vertical = 2 };
/// `None`: input counts once the stick moves at all; `First`: once it passed the dead zone in
/// this touch; `Every`: only while it is outside the dead zone.
enum class DeadZoneTypes { None = 0, First = 1, Every = 2 };

struct JoystickInput {
    Platform::Vec2 Value{0};
    Platform::Vec2 Normalized{0};
    float Magnitude = 0;
};

struct JoystickTap {
    Platform::Vec2 Position{0};
};

/// An on-screen analog stick. The finger's offset from the base, in physical centimetres of
/// `movementRadius`, gives `Input` (length ≤ 1). It follows one finger at a time: other fingers
/// are ignored until that one lifts. `OnInput` is raised every frame the stick counts as
/// deflected, `OnTap` on every tap. Its look is the first `Skin` among its children.
class VirtualJoystick final : public Platform::Behaviour {
    GRAVIK_OBJECT(VirtualJoystick, Platform::Behaviour)

public:
    static constexpr float fallbackDpi = 160;
    static constexpr float inchToCm = 2.54f;
    static inline float dpi = 160;
    static inline float pxPerCm = 160 / 2.54f;
    static float PxPerCm() { return pxPerCm; }

    /// Nothing when already active, unless forced. Reads the screen's dpi (160 when it reports
    /// none) and subscribes to the touch manager (never twice).
    void Activate(bool force = false);
    /// Nothing when already inactive, unless forced. Puts the stick back at rest, unsubscribes.
    void Deactivate(bool force = false);
    void SetJoystickType(JoystickTypes type) { joystickType = type; }
    void SetDirectionType(DirectionTypes type) { directionType = type; }
    void SetDeadZoneType(DeadZoneTypes type) { deadZoneType = type; }

    bool IsActivated() const { return isActivated; }
    float MovementRadius() const { return movementRadius; }
    JoystickTypes JoystickType() const { return joystickType; }
    DirectionTypes DirectionType() const { return directionType; }
    Platform::Vec2 StartPosition() const { return startPosition; }
    Platform::Vec2 CurrentPosition() const { return currentPosition; }
    Platform::Vec2 DeltaFingerPosition() const { return deltaFingerPosition; }
    bool IsFingerOnScreen() const { return isFingerOnScreen; }
    Platform::Vec2 Input() const { return input; }
    Platform::Vec2 InputDelta() const { return inputDelta; }
    Platform::Vec2 InputNormalized() const { return inputNormalized; }
    Platform::Vec2 InputRaw() const { return inputRaw; }
    float InputMagnitude() const { return inputMagnitude; }
    bool InputIsMinValid() const { return inputIsMinValid; }
    Skins::Skin* VirtualJoystickSkin() const;

    Platform::Event<JoystickInput> OnInput;
    Platform::Event<JoystickTap> OnTap;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("activeAtStart", activeAtStart);
        v("movementRadius", movementRadius);
        v("joystickType", joystickType);
        v("followSmoothTime", followSmoothTime);
        v("fixedExtraRadius", fixedExtraRadius);
        v("directionType", directionType);
        v("deadZoneType", deadZoneType);
        v("deadZoneRadius", deadZoneRadius);
    }

    bool activeAtStart = true;
    /// Centimetres.
    float movementRadius = 1;
    JoystickTypes joystickType = JoystickTypes::Default;
    float followSmoothTime = 0.1f;
    /// Centimetres a `Fixed` stick accepts beyond its radius.
    float fixedExtraRadius = 0;
    DirectionTypes directionType = DirectionTypes::Both;
    DeadZoneTypes deadZoneType = DeadZoneTypes::None;
    /// Stick units (0..1).
    float deadZoneRadius = 0.1f;

private:
    void HandleDown(const TouchInput::FingerTouch& finger);
    void HandleHeld(const TouchInput::FingerTouch& finger);
    void HandleUp(const TouchInput::FingerTouch& finger);
    void HandleTap(const TouchInput::FingerTouch& finger);
    void Subscribe();
    void Unsubscribe();
    Platform::Vec2 RestPosition() const;

    Platform::Ref<Skins::Skin> virtualJoystickSkin;
    bool isActivated = false;
    bool isInitiated = false;
    bool subscribed = false;
    int fingerId = -1;
    bool deadZonePassed = false;
    Platform::Vec2 followVelocity{0};
    Platform::Vec2 startPosition{0};
    Platform::Vec2 currentPosition{0};
    Platform::Vec2 deltaFingerPosition{0};
    bool isFingerOnScreen = false;
    Platform::Vec2 input{0};
    Platform::Vec2 inputDelta{0};
    Platform::Vec2 inputNormalized{0};
    Platform::Vec2 inputRaw{0};
    float inputMagnitude = 0;
    bool inputIsMinValid = false;
};

} // namespace BrelkTools::VirtualJoysticks

GRAVIK_ENUM_NAMES(BrelkTools::VirtualJoysticks::JoystickTypes,
                  {BrelkTools::VirtualJoysticks::JoystickTypes::Default, "Default"},
                  {BrelkTools::VirtualJoysticks::JoystickTypes::Follow, "Follow"},
                  {BrelkTools::VirtualJoysticks::JoystickTypes::Fixed, "Fixed"},
                  {BrelkTools::VirtualJoysticks::JoystickTypes::Reset, "Reset"});
GRAVIK_ENUM_NAMES(BrelkTools::VirtualJoysticks::DirectionTypes,
                  {BrelkTools::VirtualJoysticks::DirectionTypes::Both, "Both"},
                  {BrelkTools::VirtualJoysticks::DirectionTypes::Horizontal, "Horizontal"},
                  {BrelkTools::VirtualJoysticks::DirectionTypes::Vertical, "Vertical"});
GRAVIK_ENUM_NAMES(BrelkTools::VirtualJoysticks::DeadZoneTypes,
                  {BrelkTools::VirtualJoysticks::DeadZoneTypes::None, "None"},
                  {BrelkTools::VirtualJoysticks::DeadZoneTypes::First, "First"},
                  {BrelkTools::VirtualJoysticks::DeadZoneTypes::Every, "Every"});
