#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "core/Range.h"
#include "core/StateMachineLite.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "run/crowd/Bubble.h"
#include "run/crowd/PlayerPowerShoot.h"
#include "run/crowd/PlayerVisualAnimator.h"
#include "run/effects/ColorableRenderer.h"

namespace Gravik::Opponents {
class Opponent;
}
namespace Gravik::Levels {
class LevelSceneBase;
}

namespace Gravik::Games {

class PlayerController;

/// One little runner of the crowd, also used for the allies that wait along the track to be
/// rescued. Its behaviour is a lite state machine over States (ticked by StateMachineUpdater):
///
/// - InDanger: calls for help (bubble, "Help", save marker) until every linked opponent is dead
///   during play, then joins its level's crowd through the player controller.
/// - Saved: runs in line on the controller's trail, shoots volleys forward while a finger is
///   down, sweeps a sphere along its path and touches interactables; touching an opponent kills
///   it (it falls away from the opponent and darkens).
/// - Killed: tells the controller that it leaves; the body stays where it fell.
/// - Outro: handed over to the final sequence, which moves it.
class PlayerVisual : public Platform::Behaviour {
    GRAVIK_OBJECT(PlayerVisual, Platform::Behaviour)

public:
    enum class States { None = 0, InDanger = 1, Saved = 2, Killed = 3, Outro = 4 };
    using StateMachineType = BrelkTools::Core::DesignPatterns::StateMachineLite<States>;
    /// Most interactables one contact sweep looks at (the nearest ones).
    static constexpr int maxInteractableHits = 16;

    bool inPlay = false;
    std::unique_ptr<StateMachineType> stateMachine;
    Platform::Ref<PlayerController> playerController;
    int inLineIndex = 0;
    Platform::Vec3 bPosition{0};
    Platform::Vec3 bForward{0};
    States initialState = States::None;
    Platform::Ref<PlayerPowers::PlayerPowerShoot> playerPowerShoot;
    float lastShootAt = -std::numeric_limits<float>::infinity();
    Platform::Ref<Platform::Transform> shootTransform;
    /// The pop of a member joining the crowd: its figure starts this much larger and springs back.
    static constexpr float joinPopScale = 1.35f;
    static constexpr float joinPopDuration = 0.25f;
    std::vector<Platform::Ref<Opponents::Opponent>> linkedOpponents;
    NimbKit::Range randomXPositionRange{0, 0.25f};
    float randomXPosition = 0;
    Platform::Ref<Utils::Bubble> bubble;
    Platform::LayerMask interactablelayerMask;
    float interactableRadius = 1;
    Platform::Quat bsplineRotation{1, 0, 0, 0};
    Platform::Vec3 previousPosition{0};
    float inLineStickFactor = 1;
    bool canShoot = true;
    Platform::Tween notShootTween;
    Platform::Tween smoothTween;
    Platform::Vec3 startPosition{0};
    Platform::Vec3 startForward{0, 0, 1};
    float outroDistance = 0;
    Platform::Ref<Platform::Animator> animator;
    Utils::ColorableRenderer bodyColorableRenderer;
    Utils::ColorableRenderer bodyColorableRendererShadow;
    Utils::ColorableRenderer bodyColorableRendererRim;
    Platform::Ref<Platform::ParticleSystem> shootParticle;
    Platform::Ref<Platform::GameObject> gunGameObject;
    Platform::Ref<PlayerVisualAnimator> playerVisualAnimator;
    Platform::Ref<Platform::GameObject> saveMarker;

    /// The member's machine; null before it woke and after it was destroyed.
    StateMachineType* StateMachine() const { return stateMachine.get(); }
    /// The current state; `initialState` before the member woke.
    States State() const;
    /// A state change (nothing when `value` is current; ignored before the member woke).
    void SetState(States value);
    int InLineIndex() const { return inLineIndex; }
    float OutroDistance() const { return outroDistance; }
    Platform::Animator* Animator() const { return animator.Get(); }
    PlayerController* Controller() const;
    /// Between the level's play start and play end. Not the engine's liveness (`Object::InPlay`).
    bool LevelInPlay() const { return inPlay; }
    bool CanShoot() const { return canShoot; }
    float RandomXPosition() const { return randomXPosition; }
    float InLineStickFactor() const { return inLineStickFactor; }

    /// The crowd's controller and the place in the line (plain setters).
    void SetInline(PlayerController* controller, int index);
    void UpdateIndex(int index) { inLineIndex = index; }
    /// Glides from where the member stands to its in-line place over `duration` s (linear);
    /// a running glide is replaced. A duration of 0 or less puts it there at once.
    void SmoothToInLinePosition(float duration);
    /// Forbids shooting for `duration` s of real time; a running period is replaced.
    void NotShootDuring(float duration);
    /// Index 0 gets no lateral offset; others a magnitude from `randomXPositionRange`, to the
    /// right for odd indices and to the left for even ones.
    void UpdateRandomXPosition();
    /// `outroDistance` = trail length - spacing * in-line index (0 without a controller).
    void SaveOutroDistance();
    /// The in-line pose on the controller's trail (world space). Without a controller or trail
    /// the member's own position and world forward.
    void GetPositionAndForward(Platform::Vec3& position, Platform::Vec3& forward);
    /// The muzzle frame looks along world forward with world up.
    void UpdateShootForward();
    /// Joins the current level's crowd at once (testing).
    void JoinDebug();

    /// Event bus handlers: play of this member's level starts / ends.
    void OnPlayStart();
    void OnPlayEnd();

    void Awake() override;
    void OnDestroy() override;

    static void DeclareStateMethods(NimbKit::StateMethods<PlayerVisual>& methods);

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("inPlay", inPlay);
        v("playerController", playerController);
        v("inLineIndex", inLineIndex);
        v("bPosition", bPosition);
        v("bForward", bForward);
        v("initialState", initialState);
        v("playerPowerShoot", playerPowerShoot);
        v("lastShootAt", lastShootAt);
        v("shootTransform", shootTransform);
        v("linkedOpponents", linkedOpponents);
        v("randomXPositionRange", randomXPositionRange);
        v("randomXPosition", randomXPosition);
        v("bubble", bubble);
        v("interactablelayerMask", interactablelayerMask);
        v("interactableRadius", interactableRadius);
        v("bsplineRotation", bsplineRotation);
        v("previousPosition", previousPosition);
        v("inLineStickFactor", inLineStickFactor);
        v("canShoot", canShoot);
        v("startPosition", startPosition);
        v("startForward", startForward);
        v("outroDistance", outroDistance);
        v("animator", animator);
        v("bodyColorableRenderer", bodyColorableRenderer);
        v("bodyColorableRendererShadow", bodyColorableRendererShadow);
        v("bodyColorableRendererRim", bodyColorableRendererRim);
        v("shootParticle", shootParticle);
        v("gunGameObject", gunGameObject);
        v("playerVisualAnimator", playerVisualAnimator);
        v("saveMarker", saveMarker);
    }

private:
    void InDanger_Start();
    void InDanger_Update();
    void InDanger_End();
    void Saved_Start();
    void Saved_FixedUpdate();
    void Saved_LateUpdate();
    void Saved_End();
    void Killed_Start();

    void Shoot();
    void ContactSweep();
    /// Falls away from `from`, darkens and goes to Killed.
    void Die(const Platform::Vec3& from);
    /// The level this member belongs to (its nearest level parent, else the running one).
    Levels::LevelSceneBase* OwnLevel() const;
    /// The controller of this member's level, for an ally that joins.
    PlayerController* LevelController() const;
    void SetAiming(bool value);
    void ShowGun(bool value);
    /// Reports a body colour helper without entries once; true when it can be used.
    bool CheckColorable(const Utils::ColorableRenderer& colorable, const char* field);

    std::array<Platform::RaycastHit, maxInteractableHits> hits{};
    Platform::Tween deathColorTween;
    bool reportedEmptyColorable = false;
};

} // namespace Gravik::Games

GRAVIK_ENUM_NAMES(Gravik::Games::PlayerVisual::States, {Gravik::Games::PlayerVisual::States::None, "None"},
                  {Gravik::Games::PlayerVisual::States::InDanger, "InDanger"},
                  {Gravik::Games::PlayerVisual::States::Saved, "Saved"},
                  {Gravik::Games::PlayerVisual::States::Killed, "Killed"},
                  {Gravik::Games::PlayerVisual::States::Outro, "Outro"});
