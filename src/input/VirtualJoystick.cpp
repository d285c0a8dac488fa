/*
 * Turns one finger's touches into a clamped stick vector. Touch handlers, subscribed on
 * activation, only record the finger's id, position and movement; Update then derives the input
 * values from them once per frame and raises OnInput. Both sides meet in startPosition, the base,
 * and currentPosition, the knob, held in the pixel units of the touches. The skin is optional and
 * is told of each change after the stick's own state is set. Activate must run before Update does
 * anything, and Deactivate or destruction takes the handlers off the touch manager again.
 */
#include "input/VirtualJoystick.h"

#include "input/JoystickSkins.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::VirtualJoysticks {

using Platform::Vec2;
using TouchInput::FingerTouch;
using TouchInput::TouchInputHandler;
using TouchInput::TouchInputState;
using TouchInput::TouchManager;

GRAVIK_REGISTER(VirtualJoystick)

Skins::Skin* VirtualJoystick::VirtualJoystickSkin() const {
    return virtualJoystickSkin.Get();
}

void VirtualJoystick::Awake() {
    if (Skins::Skin* skin = GetGameObject().GetComponentInChildren<Skins::Skin>(true)) {
        virtualJoystickSkin = skin;
        skin->Initialize(*this);
    }
}

// Forced, so a stick activated before its Start still reads the dpi again; Subscribe ignores the
// second call.
void VirtualJoystick::Start() {
    if (activeAtStart) Activate(true);
}

void VirtualJoystick::OnDestroy() {
    Unsubscribe();
}

void VirtualJoystick::Activate(bool force) {
    if (isActivated && !force) return;
    isActivated = true;
    // Makes the next Update place the idle stick at its rest position, rather than reading that
    // position here.
    isInitiated = false;
    const float screenDpi = Platform::Screen::Dpi();
    dpi = screenDpi > 0 ? screenDpi : fallbackDpi;
    // Shared by all sticks. At 160 dpi, 160 / 2.54 gives about 63 pixels per centimetre.
    pxPerCm = dpi / inchToCm;
    if (Skins::Skin* skin = virtualJoystickSkin.Get()) skin->OnActivate();
    Subscribe();
}

void VirtualJoystick::Deactivate(bool force) {
    if (!isActivated && !force) return;
    isActivated = false;
    isFingerOnScreen = false;
    fingerId = -1;
    startPosition = currentPosition = RestPosition();
    if (Skins::Skin* skin = virtualJoystickSkin.Get()) skin->OnDeactivate();
    Unsubscribe();
}

void VirtualJoystick::Subscribe() {
    // A forced activation of an active stick must not hear every touch twice.
    if (subscribed) return;
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    manager.OnTap.Add(this, &VirtualJoystick::HandleTap);
    manager.OnTouchDown.Add(this, &VirtualJoystick::HandleDown);
    manager.OnTouchHeld.Add(this, &VirtualJoystick::HandleHeld);
    manager.OnTouchUp.Add(this, &VirtualJoystick::HandleUp);
    subscribed = true;
}

void VirtualJoystick::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    // Looked up without insisting that it exists, since this also runs from OnDestroy, when the
    // touch state or its manager may be gone.
    auto* state = Platform::Engine::Current().TryGet<TouchInputState>();
    if (!state || !state->manager) return;
    TouchManager& manager = *state->manager;
    manager.OnTap.Remove(this, &VirtualJoystick::HandleTap);
    manager.OnTouchDown.Remove(this, &VirtualJoystick::HandleDown);
    manager.OnTouchHeld.Remove(this, &VirtualJoystick::HandleHeld);
    manager.OnTouchUp.Remove(this, &VirtualJoystick::HandleUp);
}

// The skin's initial position when it offers one, else this object's own; depth is dropped.
Vec2 VirtualJoystick::RestPosition() const {
    Skins::Skin* skin = virtualJoystickSkin.Get();
    Platform::RectTransform* rest = skin ? skin->InitialPosition() : nullptr;
    const Platform::Vec3 p =
        rest ? rest->GetGameObject().GetTransform().Position() : GetTransform().Position();
    return {p.x, p.y};
}

void VirtualJoystick::HandleDown(const FingerTouch& finger) {
    if (isFingerOnScreen) return;
    if (joystickType == JoystickTypes::Fixed) {
        // With about 63 pixels per centimetre, a touch 100 pixels away is about 1.6 cm off, so
        // radius 1 plus extra 0.5 refuses it.
        const float cm = glm::length(finger.current - RestPosition()) / pxPerCm;
        if (cm > movementRadius + fixedExtraRadius) return;
    } else {
        startPosition = finger.current;
    }
    isFingerOnScreen = true;
    fingerId = finger.id;
    deadZonePassed = false;
    currentPosition = finger.current;
    deltaFingerPosition = Vec2(0);
    if (Skins::Skin* skin = virtualJoystickSkin.Get()) skin->OnDown();
}

void VirtualJoystick::HandleHeld(const FingerTouch& finger) {
    if (!isFingerOnScreen || finger.id != fingerId) return;
    currentPosition = finger.current;
    deltaFingerPosition = finger.Delta();
}

// Default and Follow leave the base where it last was; the input values are zeroed by the next
// Update.
void VirtualJoystick::HandleUp(const FingerTouch& finger) {
    if (!isFingerOnScreen || finger.id != fingerId) return;
    isFingerOnScreen = false;
    fingerId = -1;
    if (joystickType == JoystickTypes::Reset) startPosition = RestPosition();
    currentPosition = startPosition;
    if (Skins::Skin* skin = virtualJoystickSkin.Get()) skin->OnUp();
}

// The touch manager raises a tap before the touch-up, so the stick still holds its finger while
// these listeners run.
void VirtualJoystick::HandleTap(const FingerTouch& finger) {
    OnTap.Invoke(JoystickTap{finger.current});
}

void VirtualJoystick::Update() {
    if (!isActivated) return;
    if (!isInitiated) {
        isInitiated = true;
        if (!isFingerOnScreen) startPosition = currentPosition = RestPosition();
    }
    if (isFingerOnScreen) {
        // Locking an axis before the offset is measured keeps it out of the radius and dead zone
        // tests too.
        if (directionType == DirectionTypes::Vertical) currentPosition.x = startPosition.x;
        if (directionType == DirectionTypes::Horizontal) currentPosition.y = startPosition.y;
        const float radius = pxPerCm * movementRadius;
        const Vec2 d = currentPosition - startPosition;
        // A finger back on the base keeps the last deflection (the stick does not snap to zero
        // between two movements through the centre); no radius means no deflection at all.
        if (radius <= 0)
            input = Vec2(0);
        else if (glm::length(d) >= 1e-5f)
            input = d / radius;
        // Taken before the clamp below, so its length can exceed 1.
        inputRaw = input;
        inputDelta = radius > 0 ? deltaFingerPosition / radius : Vec2(0);
        inputMagnitude = glm::length(input);
        inputNormalized = inputMagnitude > 0 ? input / inputMagnitude : Vec2(0);
        // With a radius of 63 and the finger 126 pixels to the right, inputRaw is (2, 0) while
        // input becomes (1, 0).
        if (inputMagnitude > 1) {
            input = inputNormalized;
            inputMagnitude = 1;
            if (joystickType == JoystickTypes::Follow) {
                // The base position that would put the finger exactly on the rim; the base eases
                // towards it, carrying its velocity from frame to frame.
                const Vec2 target = currentPosition - inputNormalized * radius;
                Platform::Vec3 velocity(followVelocity, 0);
                const Platform::Vec3 next =
                    Platform::Math::SmoothDamp(Platform::Vec3(startPosition, 0), Platform::Vec3(target, 0),
                                               velocity, followSmoothTime, Platform::Time::DeltaTime());
                followVelocity = {velocity.x, velocity.y};
                startPosition = {next.x, next.y};
            } else {
                // The base stays put and the knob is pulled back to the rim.
                currentPosition = startPosition + inputNormalized * radius;
            }
        } else {
            // Back within the radius, so the next chase starts from standstill.
            followVelocity = Vec2(0);
        }
        switch (deadZoneType) {
        case DeadZoneTypes::Every:
            // The magnitude is already capped at 1, so a dead zone of 1 or more is never passed.
            inputIsMinValid = inputMagnitude > deadZoneRadius;
            break;
        case DeadZoneTypes::First:
            // Stays set until the next accepted touch-down clears it, even if the stick returns
            // inside the dead zone.
            deadZonePassed = deadZonePassed || inputMagnitude > deadZoneRadius;
            inputIsMinValid = deadZonePassed;
            break;
        case DeadZoneTypes::None:
            deadZonePassed = deadZonePassed || inputMagnitude > 0;
            inputIsMinValid = deadZonePassed;
            break;
        }
        if (inputIsMinValid) OnInput.Invoke(JoystickInput{input, inputNormalized, inputMagnitude});
    } else {
        // No OnInput marks the release; listeners that need the zero must read the values.
        input = inputDelta = inputNormalized = inputRaw = Vec2(0);
        inputMagnitude = 0;
        inputIsMinValid = false;
    }
    if (Skins::Skin* skin = virtualJoystickSkin.Get()) skin->OnUpdate();
}

} // namespace BrelkTools::VirtualJoysticks
