#pragma once

#include "input/VirtualJoystick.h"
#include "physics/NimbCharacterCapsule.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

/// The abilities of the bodies demo's character: a walk driven by a move input (the virtual
/// joystick when one is set), a step up onto ledges no higher than the character's
/// `stepHeightMax`, and gravity with a landing on whatever is below. They move the character
/// only through validated movements, so it never ends inside what it collides with.
namespace Gravik::BodiesDemo {

using CapsuleCharacter = NimbEngines::NimbCharacters::NimbCharacterCapsule;

/// The feet hover this far above the ground, so standing never touches it.
inline constexpr float groundSkin = 0.02f;

/// Where the ground is under `feet` (at most `maxDistance` below them, triggers and the
/// character's own colliders ignored): true with its height in `groundY`.
bool FindGround(const CapsuleCharacter& character, const Platform::Vec3& feet, float maxDistance,
                float& groundY);

/// Walks on the ground plane at `speed` along the move input (x right, y forward), turning to
/// face where it goes. Starts and stops itself with the input past `deadZone`.
class WalkAbility final : public NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter> {
    GRAVIK_OBJECT(WalkAbility, NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter>)

public:
    Platform::Ref<BrelkTools::VirtualJoysticks::VirtualJoystick> joystick;
    /// The input used when no joystick is set.
    Platform::Vec2 moveInput{0};
    float speed = 3;
    float deadZone = 0.1f;

    Platform::Vec2 MoveInput() const;
    /// The movement asked for and the one made in the last active step.
    const Platform::Vec3& LastDesired() const { return lastDesired; }
    const Platform::Vec3& LastAchieved() const { return lastAchieved; }
    /// True when the last step made less than half the movement asked for.
    bool Blocked() const { return blocked; }
    int StartCount() const { return startCount; }

    bool CanStartAbility() override;
    bool CanStopAbility() override;
    void OnStartAbility() override;
    void OnStopAbility() override;
    void UpdateActiveAbility(float deltaFixed) override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("joystick", joystick);
        v("moveInput", moveInput);
        v("speed", speed);
        v("deadZone", deadZone);
    }

private:
    Platform::Vec3 lastDesired{0};
    Platform::Vec3 lastAchieved{0};
    bool blocked = false;
    int startCount = 0;
};

/// When the walk is blocked on the ground, lifts the character by its `stepHeightMax`, makes the
/// walk's movement there and sets it down on what it found, if that is higher than where it
/// stood: a ledge too high, or a wall, stays in the way.
class StepUpAbility final : public NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter> {
    GRAVIK_OBJECT(StepUpAbility, NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter>)

public:
    int StartCount() const { return startCount; }
    int Climbs() const { return climbs; }

    bool CanStartAbility() override;
    void OnStartAbility() override;
    void UpdateActiveAbility(float deltaFixed) override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    int startCount = 0;
    int climbs = 0;
};

/// Falls with `gravity` (units per second squared) while nothing is under the feet; lands on the
/// first thing below. Keeps a standing character on the ground it walks over.
class GravityAbility final : public NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter> {
    GRAVIK_OBJECT(GravityAbility, NimbEngines::NimbCharacters::AbilityOf<CapsuleCharacter>)

public:
    float gravity = 20;
    /// Fastest fall, units per second.
    float maxFallSpeed = 20;

    float VerticalSpeed() const { return verticalSpeed; }
    int StartCount() const { return startCount; }
    int Landings() const { return landings; }

    bool CanStartAbility() override;
    bool CanStopAbility() override;
    void OnStartAbility() override;
    void OnStopAbility() override;
    void UpdateActiveAbility(float deltaFixed) override;
    void UpdateInactiveAbility(float deltaFixed) override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("gravity", gravity);
        v("maxFallSpeed", maxFallSpeed);
    }

private:
    bool Grounded() const;
    float verticalSpeed = 0;
    float fallStart = 0;
    int startCount = 0;
    int landings = 0;
};

} // namespace Gravik::BodiesDemo
