#pragma once

#include <memory>
#include <vector>

#include "cameras/ManagedCamera.h"
#include "core/TaskQueue.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "run/combat/Interactable.h"

namespace Platform {
class Spline;
}
namespace Gravik::Games {
class PlayerVisual;
class PlayerController;
} // namespace Gravik::Games
namespace Gravik::Levels {
class LevelSceneDefault;
}

namespace Gravik::Interactables {

/// The goal at the end of the track. The first crowd member that touches it
/// during play ends the run and starts the final sequence: the level goes to
/// Outro, every member to Outro, the trail is extended into the gathering
/// point, the win screen shows, the camera blends to the door camera, the
/// leader walks to `playerPoint` and dances, the other members run one after
/// the other (0.25 s apart, 10 units a second) to `allyPoint`, each arrival
/// raising the win screen's multiplier and hiding the member, the celebration
/// effects play and, 2.5 s later, the level ends as won. The sequence runs once
/// per level and stops with the goal's level.
class InteractableFinal : public Interactable {
    GRAVIK_OBJECT(InteractableFinal, Interactable)

public:
    static constexpr float allySpeed = 10;
    static constexpr float allyDelayStep = 0.25f;
    static constexpr float leaderMoveDuration = 0.75f;
    static constexpr float doorCameraDuration = 0.5f;
    static constexpr float popDuration = 0.15f;

    Platform::Ref<Platform::GameObject> triggerInteractableGameObject;
    std::vector<Platform::Ref<Platform::ParticleSystem>> particleSystems;
    Platform::Ref<Platform::Transform> playerPoint;
    Platform::Ref<Platform::Transform> allyPoint;
    Platform::Ref<BrelkTools::CameraManager::ManagedCamera> doorCamera;

    InteractableTypes InteractableType() const override { return InteractableTypes::Final; }
    /// Starts the final sequence. Only while this goal's level is in Play with a
    /// non-empty crowd, and only once; otherwise nothing happens.
    void Interact() override;

    /// True once the sequence started.
    bool Started() const { return started; }
    /// Allies that reached the gathering point / that run to it.
    int ArrivedCount() const { return arrivedCount; }
    int AllyCount() const { return static_cast<int>(allies.size()); }
    /// The trail's length after its extension.
    float ExtendedLength() const { return extendedLength; }
    /// The running sequence, or null.
    const NimbKit::TaskQueue* Sequence() const { return taskQueue.get(); }

    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Interactable::Reflect(v);
        v("triggerInteractableGameObject", triggerInteractableGameObject);
        v("particleSystems", particleSystems);
        v("playerPoint", playerPoint);
        v("allyPoint", allyPoint);
        v("doorCamera", doorCamera);
    }

private:
    Levels::LevelSceneDefault* OwnLevel() const;
    void ExtendTrail(Games::PlayerController& controller);
    void ShowWinAndMoveLeader();
    void RunAllies(NimbKit::Tasks::TaskCondition& task);
    void AllyArrived(Platform::GameObject* ally);
    void PlayEffects();
    void EndWon();

    Platform::Ref<Games::PlayerVisual> leader;
    std::vector<Platform::Ref<Games::PlayerVisual>> allies;
    Platform::Ref<Platform::Spline> trail;
    float extendedLength = 0;
    int arrivedCount = 0;
    bool started = false;
    std::unique_ptr<NimbKit::TaskQueue> taskQueue;
};

} // namespace Gravik::Interactables
