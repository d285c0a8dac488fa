#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Range.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/spline/Spline.h"
#include "run/combat/InteractableOpponent.h"
#include "run/effects/ColorableRenderer.h"

namespace Gravik::Levels {
class RunLevel;
}

namespace Gravik::Opponents {

/// Base of every opponent: its state, its place on the track, the wake-up at a distance of the
/// crowd's head, its walk along world z during play, and the entry points of a bullet hit
/// (Shoot) and of a crowd member's touch (Explode), which the kinds turn into a death.
///
/// A dead opponent ignores further Shoot and Explode calls and stays registered with the
/// OpponentManager (it counts as shot down at the level's end) but no longer moves. Only
/// opponents that some camera sees walk and animate.
class Opponent : public Platform::Behaviour {
    GRAVIK_OBJECT(Opponent, Platform::Behaviour)

public:
    /// The level this opponent belongs to (the one above it, else the running one), or null.
    Levels::RunLevel* Level() const;
    enum class States : std::int32_t { Idle = 0, Attacking = 1, Moving = 2, Dead = 3 };

    bool IsVisible() const { return isVisible; }
    States State() const { return state; }
    States InitialState() const { return initialState; }
    Platform::Animator* Animator() const { return animator.Get(); }
    float MovementSpeed() const { return movementSpeed; }
    float OnSplinePosition() const { return onSplinePosition; }
    float MovingWhenPlayerIsAt() const { return movingWhenPlayerIsAt; }
    int ScoreValue() const { return scoreValue; }
    Interactables::InteractableOpponent* GetInteractableOpponent() const;
    Platform::GameObject* TriggerOpponentGameObject() const { return triggerOpponentGameObject.Get(); }

    /// Scene data, for levels built in code (tests, tools).
    void SetInitialState(States value) { initialState = value; }
    void SetMovementSpeedRange(NimbKit::Range value) { movementSpeedRange = value; }
    void SetMovingWhenPlayerIsAt(float value) { movingWhenPlayerIsAt = value; }
    void SetScoreValue(int value) { scoreValue = value; }
    void SetTriggerOpponentGameObject(Platform::GameObject* value) { triggerOpponentGameObject = value; }
    void SetInteractableOpponent(Interactables::InteractableOpponent* value);
    void SetAnimator(Platform::Animator* value) { animator = value; }
    void SetSplashParticle(Platform::ParticleSystem* value) { splashParticle = value; }
    Utils::ColorableRenderer& BodyColorableRenderer() { return bodyColorableRenderer; }
    Utils::ColorableRenderer& BodyColorableRendererShadow() { return bodyColorableRendererShadow; }
    Utils::ColorableRenderer& BodyColorableRendererRim() { return bodyColorableRendererRim; }
    /// A shot's flash: the body's rim light goes white for `flashDuration`, then back to what it
    /// was (or to the death fade, if one began meanwhile). The body and shadow colours are not
    /// touched, and the death fade starts from the colours before the flash.
    void Flash();
    bool Flashing() const { return flashing; }
    static constexpr float flashDuration = 0.08f;

    /// Hit by a bullet: the kind's OnShoot, a light haptic pulse and the "shot" camera shake.
    /// Ignored when already dead.
    void Shoot();
    /// Touched by a crowd member: the kind's OnExplode, a medium haptic pulse and the "explode"
    /// camera shake. Ignored when already dead.
    void Explode();
    /// One movement step (only while Moving): world z grows by movementSpeed * fixedDelta.
    virtual void OnPlayFixedUpdate(float fixedDelta);

    /// Registers with the OpponentManager, draws the animation cycle offset and the walking speed.
    void OnEnable() override;
    /// Unregisters (skipped once the manager is gone).
    void OnDisable() override;
    /// Initial state and its animation, the place on the level's track, and the wake-up event on
    /// the level's player controller.
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    /// Counts the opponents of `list` that are not dead; unassigned or destroyed entries are
    /// skipped. Entries that were never assigned are reported once per owner in one warning
    /// naming `ownerName` (the list's owner), the first time that owner asks.
    static int CountNotDead(const std::vector<Platform::Ref<Opponent>>& list, const Platform::Object& owner,
                            std::string_view ownerName);

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("isVisible", isVisible);
        v("initialState", initialState);
        v("state", state);
        v("movementSpeedRange", movementSpeedRange);
        v("scaleRange", scaleRange);
        v("movementSpeed", movementSpeed);
        v("spline", spline);
        v("onSplinePosition", onSplinePosition);
        v("tangentDistance", tangentDistance);
        v("bPosition", bPosition);
        v("bTangent", bTangent);
        v("bTangentRotation", bTangentRotation);
        v("triggerOpponentGameObject", triggerOpponentGameObject);
        v("interactableOpponent", interactableOpponent);
        v("scoreValue", scoreValue);
        v("randomXMovement", randomXMovement);
        v("randomXMovementRange", randomXMovementRange);
        v("randomXMovementRangeStay", randomXMovementRangeStay);
        v("randomXMovementSpeed", randomXMovementSpeed);
        v("targetXPosition", targetXPosition);
        v("nextUpdateXMoveIn", nextUpdateXMoveIn);
        v("movingWhenPlayerIsAt", movingWhenPlayerIsAt);
        v("animator", animator);
        v("bodyColorableRenderer", bodyColorableRenderer);
        v("bodyColorableRendererShadow", bodyColorableRendererShadow);
        v("bodyColorableRendererRim", bodyColorableRendererRim);
        v("splashParticle", splashParticle);
    }

protected:
    Opponent() = default;

    virtual void OnShoot() = 0;
    virtual void OnExplode() = 0;

    /// The steps every kind takes at the start of its death: Dead, interactable and contact
    /// object switched off.
    void DeathSteps();
    /// Adds scoreValue to the level's player controller.
    void GiveScore();
    /// Falls backwards (world), up to 45 degrees to either side, told to the animator in the
    /// opponent's own frame.
    void Fall();
    /// Fades the body colours to the game's death colours.
    void Darken();
    /// Takes the place on `track`: the nearest track point's distance and its world position and
    /// tangent.
    void PlaceOnTrack(Platform::Spline& track);
    /// Finds the level this opponent belongs to, takes its place on the level's track and
    /// subscribes the wake-up on the level's player controller (a weak link: a destroyed opponent
    /// is never called).
    void SubscribeToLevel();
    /// A light (shot) or medium (exploded) haptic pulse.
    void Haptic(bool medium);
    /// Makes each of `contained` a child of this opponent's parent and activates it.
    void Release(const std::vector<Platform::Ref<Opponent>>& contained);
    /// The wake-up: an Idle opponent starts Moving.
    void WakeUp();
    void SetState(States value) { state = value; }

    bool isVisible = false;
    States initialState = States::Idle;
    States state = States::Idle;
    NimbKit::Range movementSpeedRange{-2, -5};
    NimbKit::Range scaleRange{0.9f, 1.1f};
    float movementSpeed = 5;
    Platform::Ref<Platform::Spline> spline;
    float onSplinePosition = 0;
    float tangentDistance = 0;
    Platform::Vec3 bPosition{0};
    Platform::Vec3 bTangent{0};
    Platform::Quat bTangentRotation{1, 0, 0, 0};
    Platform::Ref<Platform::GameObject> triggerOpponentGameObject;
    Platform::Ref<Interactables::InteractableOpponent> interactableOpponent;
    int scoreValue = 10;
    bool randomXMovement = false;
    NimbKit::Range randomXMovementRange{-8, 8};
    NimbKit::Range randomXMovementRangeStay{0.5f, 2};
    float randomXMovementSpeed = 8;
    float targetXPosition = 0;
    float nextUpdateXMoveIn = 0;
    float movingWhenPlayerIsAt = 50;
    Platform::Ref<Platform::Animator> animator;
    Utils::ColorableRenderer bodyColorableRenderer;
    Utils::ColorableRenderer bodyColorableRendererShadow;
    Utils::ColorableRenderer bodyColorableRendererRim;
    Platform::Ref<Platform::ParticleSystem> splashParticle;

private:
    void ApplyDarken(float t);
    // The fade of Darken: read colours and death colours, so the tween captures only a weak link.
    Platform::Color darkenFrom[3];
    Platform::Color darkenTo[3];
    void EndFlash();
    bool flashing = false;
    bool darkening = false;
    float darkenAt = 0;
    Platform::Color flashRestore;
};

} // namespace Gravik::Opponents

GRAVIK_ENUM_NAMES(Gravik::Opponents::Opponent::States, {Gravik::Opponents::Opponent::States::Idle, "Idle"},
                  {Gravik::Opponents::Opponent::States::Attacking, "Attacking"},
                  {Gravik::Opponents::Opponent::States::Moving, "Moving"},
                  {Gravik::Opponents::Opponent::States::Dead, "Dead"});
