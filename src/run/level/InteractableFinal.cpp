/*
 * Plays the end of a won run as a timed sequence. Interact checks the phase and the crowd, splits
 * the crowd into a leader and allies, lengthens the trail and queues the steps; the task queue and
 * tween callbacks drive the rest. The steps share the leader, allies, trail and extended length,
 * so these are filled in before the queue starts. Callbacks hold Refs and look their objects up
 * again when they run, since these may be gone by then.
 */
#include "run/level/InteractableFinal.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/spline/Spline.h"
#include "platform/tween/Tweens.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelSceneDefault.h"
#include "ui/MenuManager.h"
#include "ui/Win.h"

namespace Gravik::Interactables {

GRAVIK_REGISTER(InteractableFinal)

using Games::PlayerController;
using Games::PlayerVisual;
using Platform::Log;
using Platform::Vec3;

namespace {
const Vec3 worldForward{0, 0, 1};
const Vec3 worldUp{0, 1, 0};

/// The trail's pose at `distance` (clamped), world space.
void SampleTrail(Platform::Spline& trail, float distance, Vec3& position, Vec3& tangent) {
    // The spline is evaluated by parameter, so the distance is converted first. A tangent that
    // cannot be normalised becomes world forward, which leaves the caller a valid direction to
    // look along.
    Vec3 localPosition, localTangent;
    trail.Evaluate(trail.DistanceToParameter(distance), localPosition, localTangent);
    position = trail.GetTransform().TransformPoint(localPosition);
    tangent =
        Platform::Math::SafeNormalize(trail.GetTransform().TransformDirection(localTangent), worldForward);
}
} // namespace

Levels::LevelSceneDefault* InteractableFinal::OwnLevel() const {
    return Levels::LevelSceneDefault::Holding(GetGameObject());
}

void InteractableFinal::Interact() {
    if (started) return;
    Levels::LevelSceneDefault* level = OwnLevel();
    if (!level || level->State() != Levels::LevelSceneBase::States::Play) return;
    PlayerController* controller = level->PlayerController();
    if (!controller || controller->PlayerVisuals().empty()) return;
    // Set only after the checks pass, so a touch outside Play leaves the goal usable, and before
    // the phase change, so a repeated call made from there returns at once.
    started = true;

    if (Platform::GameObject* trigger = triggerInteractableGameObject.Get()) trigger->SetActive(false);
    level->GoToOutro();

    // The crowd in line order, as it stood when it reached the goal.
    std::vector<Platform::Ref<PlayerVisual>> crowd;
    for (const auto& member : controller->PlayerVisuals())
        if (PlayerVisual* visual = member.Get()) crowd.emplace_back(visual);
    for (auto& member : crowd) {
        member->SetState(PlayerVisual::States::Outro);
        member->SaveOutroDistance();
    }
    leader = crowd.empty() ? Platform::Ref<PlayerVisual>() : crowd.front();
    // Five members give one leader and four allies. With one member or none the range is empty,
    // and begin() + 1 is not formed on an empty list.
    allies.assign(crowd.size() > 1 ? crowd.begin() + 1 : crowd.end(), crowd.end());
    arrivedCount = 0;
    ExtendTrail(*controller);

    taskQueue = std::make_unique<NimbKit::TaskQueue>();
    Platform::Ref<InteractableFinal> self(this);
    taskQueue->AddTask([self] {
        if (InteractableFinal* goal = self.Get()) goal->ShowWinAndMoveLeader();
    });
    taskQueue->AddWait(0.5f);
    // A lone leader skips this step, since RunAllies would request no completion.
    if (!allies.empty())
        taskQueue->AddTaskCondition([self](NimbKit::Tasks::TaskCondition& task) {
            if (InteractableFinal* goal = self.Get()) goal->RunAllies(task);
        });
    taskQueue->AddTask([self] {
        if (InteractableFinal* goal = self.Get()) goal->PlayEffects();
    });
    taskQueue->AddWait(2.5f);
    taskQueue->AddTask([self] {
        if (InteractableFinal* goal = self.Get()) goal->EndWon();
    });
    taskQueue->Start();
}

// Appends three points that lead from the controller's position p straight on along world z, then
// sideways into the ally point g. With p = (0, 0, 100) and g = (4, 0, 110), f is (0, 0, 10) and
// the corner q is (0, 0, 110), giving (0, 0, 107.5), (1, 0, 110) and (4, 0, 110). Without an ally
// point all three fall on p.
void InteractableFinal::ExtendTrail(PlayerController& controller) {
    Platform::Spline* spline = controller.PlayerControllerSpline();
    trail = spline;
    if (!spline) {
        extendedLength = 0;
        return;
    }
    Vec3 p = controller.GetTransform().Position();
    Vec3 g = allyPoint ? allyPoint->Position() : p;
    Vec3 f = worldForward * glm::dot(g - p, worldForward);
    Vec3 q = p + f;
    Platform::Transform& frame = spline->GetTransform();
    const Vec3 points[3] = {frame.InverseTransformPoint(p + 0.75f * f),
                            frame.InverseTransformPoint(g + 0.75f * (q - g)), frame.InverseTransformPoint(g)};
    spline->AppendPoints(points);
    extendedLength = spline->Length();
}

void InteractableFinal::ShowWinAndMoveLeader() {
    if (auto* menus = Platform::FindObjectOfType<BrelkTools::Menus::MenuManager>())
        if (auto* win = menus->MenuList().Win()) win->Show();
    if (auto* camera = doorCamera.Get()) camera->Transition(doorCameraDuration);

    PlayerVisual* visual = leader.Get();
    if (!visual) return;
    Platform::Transform& t = visual->GetTransform();
    t.SetRotation(Platform::Math::LookRotation(worldForward, worldUp));
    Vec3 target = playerPoint ? playerPoint->Position() : t.Position();
    Platform::Ref<InteractableFinal> self(this);
    Platform::Ref<PlayerVisual> dancer(visual);
    // Nothing reports the end of this move to the queue: the allies' step follows after its own
    // 0.5 s wait, while the leader is still on its 0.75 s walk.
    Platform::Tweens::Move(t, target, leaderMoveDuration)
        .SetEase(Platform::Ease::OutSine)
        .OnComplete([self, dancer] {
            InteractableFinal* goal = self.Get();
            PlayerVisual* v = dancer.Get();
            if (!goal || !v) return;
            if (auto* camera = goal->doorCamera.Get()) {
                Vec3 toCamera = camera->GetTransform().Position() - v->GetTransform().Position();
                toCamera.y = 0;
                // With the camera straight above or below, no horizontal direction is left to
                // face, so the leader keeps its rotation.
                if (glm::dot(toCamera, toCamera) > 1e-12f)
                    v->GetTransform().SetRotation(Platform::Math::LookRotation(toCamera, worldUp));
            }
            if (Platform::Animator* animator = v->Animator()) animator->SetTrigger("Dance");
        });
}

void InteractableFinal::RunAllies(NimbKit::Tasks::TaskCondition& task) {
    // Every completion is handed out before any tween exists: an ally that
    // arrives at once must not end the step while the others are still to come.
    std::vector<std::function<void()>> arrivals;
    arrivals.reserve(allies.size());
    for (std::size_t i = 0; i < allies.size(); ++i) arrivals.push_back(task.Condition());
    Platform::Ref<InteractableFinal> self(this);
    for (std::size_t i = 0; i < allies.size(); ++i) {
        Platform::Ref<PlayerVisual> ally = allies[i];
        // A member that is gone starts at the end of the trail, so its duration is 0 and its
        // completion is still called; leaving it out would keep the step open.
        float from = ally ? ally->OutroDistance() : extendedLength;
        // A member already at (or past) the end arrives as soon as its turn comes.
        float duration = std::max(0.0f, (extendedLength - from) / allySpeed);
        // Catches an infinite duration; NaN has already become 0, because std::max keeps its first
        // argument when the comparison fails.
        if (!std::isfinite(duration)) duration = 0;
        // On a trail of length 100, the ally with index 3 at distance 80 waits 0.75 s, runs 20
        // units in 2 s and arrives after 2.75 s.
        Platform::Tweens::Value(from, extendedLength, duration,
                                [self, ally](float distance) {
                                    InteractableFinal* goal = self.Get();
                                    PlayerVisual* v = ally.Get();
                                    Platform::Spline* spline = goal ? goal->trail.Get() : nullptr;
                                    if (!v || !spline) return;
                                    Vec3 position, tangent;
                                    SampleTrail(*spline, distance, position, tangent);
                                    v->GetTransform().SetPositionAndRotation(
                                        position, Platform::Math::LookRotation(tangent, worldUp));
                                })
            .SetEase(Platform::Ease::Linear)
            .SetDelay(allyDelayStep * static_cast<float>(i))
            .SetLink(this)
            .OnComplete([self, ally, arrived = std::move(arrivals[i])] {
                if (InteractableFinal* goal = self.Get())
                    goal->AllyArrived(ally ? &ally->GetGameObject() : nullptr);
                // Called last, so the final ally is counted and hidden before its completion lets
                // the queue move on.
                arrived();
            });
    }
}

void InteractableFinal::AllyArrived(Platform::GameObject* ally) {
    ++arrivedCount;
    if (auto* menus = Platform::FindObjectOfType<BrelkTools::Menus::MenuManager>())
        if (auto* win = menus->MenuList().Win()) win->PopMultiplicator(arrivedCount, popDuration);
    if (ally) ally->SetActive(false);
}

void InteractableFinal::PlayEffects() {
    for (auto& particle : particleSystems)
        if (Platform::ParticleSystem* p = particle.Get()) p->Play();
}

void InteractableFinal::EndWon() {
    if (Levels::LevelSceneDefault* level = OwnLevel()) level->GoToEnd(Levels::LevelSceneBase::EndTypes::Win);
}

void InteractableFinal::OnDestroy() {
    // The sequence belongs to this level: nothing of it runs once the goal is
    // gone.
    if (taskQueue) taskQueue->Destroy();
    taskQueue.reset();
    Interactable::OnDestroy();
}

} // namespace Gravik::Interactables
