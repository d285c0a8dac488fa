#include "run/crowd/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "cameras/ManagedCamera.h"
#include "core/EventBus.h"
#include "input/TouchInputHandler.h"
#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/flow/RunLevel.h"

namespace Gravik::Games {

GRAVIK_REGISTER(PlayerController)

using BrelkTools::Core::DesignPatterns::EventBus;
using BrelkTools::TouchInput::TouchInputHandler;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::RunLevel;
using Platform::Log;
using Platform::Quat;
using Platform::Vec3;
namespace Math = Platform::Math;

namespace {
const Vec3 worldRight{1, 0, 0};
const Vec3 worldForward{0, 0, 1};
const Vec3 worldUp{0, 1, 0};

[[maybe_unused]] bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The rotation that turns world forward onto `direction` (a unit vector).
Quat FromForward(const Vec3& direction) {
    float d = glm::dot(worldForward, direction);
    if (d < -0.9999f) return Math::AngleAxis(180, worldUp);
    Vec3 axis = glm::cross(worldForward, direction);
    return Math::SafeNormalize(Quat(1 + d, axis.x, axis.y, axis.z));
}
} // namespace

template <class V> void PlayerController::ReflectCrowd(V& v) {
    v("defaultPlayerVisual", defaultPlayerVisual);
    v("playerVisuals", playerVisuals);
}

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

int PlayerController::FingerOnScreenPercent() const {
    float total = fingerOnScreenDuration + fingerNotOnScreenDuration;
    if (!(total > 0)) return 0;
    return Math::RoundToInt(fingerOnScreenDuration / total * 100.0f);
}

void PlayerController::SubscribeProgressionEvent(float at, std::function<void()> callback) {
    progressionEvents.push_back(ProgressionEvent{at, std::move(callback)});
}

void PlayerController::OnEnable() {
    SubscribeBus();
    // Enabled again during play: the finger steers again.
    if (RunLevel* level = OwnLevel())
        if (level->Scene().State() == LevelSceneBase::States::Play) SubscribeTouch();
}

void PlayerController::OnDisable() {
    UnsubscribeBus();
    UnsubscribeTouch();
}

void PlayerController::OnDestroy() {
    UnsubscribeBus();
    UnsubscribeTouch();
    if (Platform::Spline* trail = playerControllerSpline.Get()) Platform::Destroy(trail->GetGameObject());
}

void PlayerController::SubscribeBus() {
    if (busSubscribed) return;
    busSubscribed = true;
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().AddListener(this,
                                                                           &PlayerController::OnPlayStart);
    EventBus::Get<LevelSceneBase::OnPlayFixedUpdateEventBusAction>().AddListener(
        this, &PlayerController::OnPlayFixedUpdate);
    EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().AddListener(this, &PlayerController::OnPlayEnd);
}

void PlayerController::UnsubscribeBus() {
    if (!busSubscribed) return;
    busSubscribed = false;
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().RemoveListener(this,
                                                                              &PlayerController::OnPlayStart);
    EventBus::Get<LevelSceneBase::OnPlayFixedUpdateEventBusAction>().RemoveListener(
        this, &PlayerController::OnPlayFixedUpdate);
    EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().RemoveListener(this,
                                                                            &PlayerController::OnPlayEnd);
}

void PlayerController::SubscribeTouch() {
    if (touchSubscribed) return;
    touchSubscribed = true;
    auto& touch = TouchInputHandler::TOUCH_MANAGER();
    touch.OnTap.Add(this, &PlayerController::OnTapPlay);
    touch.OnTouchDown.Add(this, &PlayerController::OnTouchDownPlay);
    touch.OnTouchHeld.Add(this, &PlayerController::OnTouchHeldPlay);
    touch.OnTouchUp.Add(this, &PlayerController::OnTouchUpPlay);
}

void PlayerController::UnsubscribeTouch() {
    if (!touchSubscribed) return;
    touchSubscribed = false;
    auto& touch = TouchInputHandler::TOUCH_MANAGER();
    touch.OnTap.Remove(this, &PlayerController::OnTapPlay);
    touch.OnTouchDown.Remove(this, &PlayerController::OnTouchDownPlay);
    touch.OnTouchHeld.Remove(this, &PlayerController::OnTouchHeldPlay);
    touch.OnTouchUp.Remove(this, &PlayerController::OnTouchUpPlay);
}

void PlayerController::OnTapPlay(const FingerTouch&) {}

void PlayerController::OnTouchDownPlay(const FingerTouch& finger) {
    fingerOnScreen = true;
    previousScreenPosition = finger.current;
}

void PlayerController::OnTouchHeldPlay(const FingerTouch& finger) {
    if (!fingerOnScreen) OnTouchDownPlay(finger);
    pixelDelta = finger.current.x - previousScreenPosition.x;
    int width = Platform::Screen::Width();
    if (width > 0) {
        delta = pixelDelta / static_cast<float>(width);
    } else {
        if (!warnedScreenWidth) Log::Warning("PlayerController: the screen has no width; drags are ignored");
        warnedScreenWidth = true;
        delta = 0;
    }
    if (!std::isfinite(delta)) delta = 0;
    deltaSinceStep += delta;
    xPositionTarget = std::clamp(xPosition + deltaSinceStep * inputDeltaFactorDefault, 0.0f, 1.0f);
    previousScreenPosition = finger.current;
}

void PlayerController::OnTouchUpPlay(const FingerTouch&) {
    fingerOnScreen = false;
    pixelDelta = 0;
    delta = 0;
}

RunLevel* PlayerController::OwnLevel() const {
    return RunLevel::Of(GetGameObject());
}

void PlayerController::OnPlayStart() {
    if (!LevelSceneBase::RaisedBy(RunLevel::SceneOf(OwnLevel()))) return;
    SubscribeTouch();
    // Room for a trail point every `updateSplineEvery` along the rest of the track, so that the
    // trail's growth allocates nothing during play; what is left over goes when play ends.
    RunLevel* level = OwnLevel();
    Platform::Spline* track = level ? level->Spline() : nullptr;
    if (Platform::Spline* trail = playerControllerSpline.Get(); trail && track) {
        const float every = std::max(updateSplineEvery, 0.05f);
        const float rest = std::max(0.0f, track->Length() - onSplineDistance);
        trail->ReservePoints(static_cast<int>(std::min(rest / every * 1.1f + 64.0f, 20000.0f)));
    }
    if (!playerVisuals.empty())
        if (PlayerVisual* leader = playerVisuals.front().Get())
            if (Platform::Animator* animator = leader->Animator()) animator->SetFloat("Speed", 1);
}

void PlayerController::OnPlayEnd() {
    if (!LevelSceneBase::RaisedBy(RunLevel::SceneOf(OwnLevel()))) return;
    UnsubscribeTouch();
    if (Platform::Spline* trail = playerControllerSpline.Get()) trail->DropReserve();
}

void PlayerController::SampleTrack(float distance) {
    RunLevel* level = OwnLevel();
    if (Platform::Spline* track = level ? level->Spline() : nullptr) SampleTrack(*track, distance);
}

void PlayerController::SampleTrack(Platform::Spline& track, float distance) {
    float t = track.DistanceToParameter(distance);
    Vec3 position, tangent;
    track.Evaluate(t, position, tangent);
    Platform::Transform& frame = track.GetTransform();
    onSplinePosition = frame.TransformPoint(position);
    onSplineForward = Math::SafeNormalize(frame.TransformDirection(tangent), worldForward);
    onSplineRotation = FromForward(onSplineForward);
}

void PlayerController::Initialize() {
    RunLevel* level = OwnLevel();
    Platform::Spline* track = level ? level->Spline() : nullptr;
    if (!track) {
        Log::Error("PlayerController {}: no level track to run on", GetGameObject().Name());
        return;
    }
    Platform::Transform& self = GetTransform();
    onSplineProgression =
        track->NearestParameter(track->GetTransform().InverseTransformPoint(self.Position()));
    onSplineDistance = track->ParameterToDistance(onSplineProgression);
    SampleTrack(onSplineDistance);
    self.SetRotation(Math::LookRotation(onSplineForward, worldUp));
    if (Platform::SphereCollider* sphere = sphereCollider.Get())
        sphere->SetRadius(collisionRadius);
    else
        Log::Error("PlayerController {}: no sphere collider; the head will not move", GetGameObject().Name());

    if (Platform::Spline* old = playerControllerSpline.Get()) Platform::Destroy(old->GetGameObject());
    Platform::GameObject& trailObject = Platform::GameObject::Create("PlayerControllerSpline");
    Platform::Spline& trail = trailObject.AddComponent<Platform::Spline>();
    playerControllerSpline = &trail;
    Vec3 start = self.Position();
    lastSplineSegment = &trail.AppendPoint(start);
    currentSplineSegment = &trail.AppendPoint(start);

    CreateFirstMember(true);
}

void PlayerController::AddPlayer() {
    CreateFirstMember(false);
}

void PlayerController::CreateFirstMember(bool standStill) {
    PlayerVisual* original = defaultPlayerVisual.Get();
    if (!original) {
        Log::Error("PlayerController {}: no crowd member template; the crowd stays empty",
                   GetGameObject().Name());
        return;
    }
    RunLevel* level = OwnLevel();
    Platform::Transform* parent = level ? &level->Scene().GetTransform() : nullptr;
    PlayerVisual& member = Platform::Instantiate(*original, parent, GetTransform().Position());
    member.GetGameObject().SetActive(true);
    member.SetState(PlayerVisual::States::Saved);
    if (standStill)
        if (Platform::Animator* animator = member.Animator()) animator->SetFloat("Speed", 0);
    member.SetInline(this, PlayerVisualCount());
    playerVisuals.push_back(&member);
}

bool PlayerController::InCrowd(const PlayerVisual& member) const {
    for (const auto& ref : playerVisuals)
        if (ref.Get() == &member) return true;
    return false;
}

void PlayerController::PlayerVisualJoin(PlayerVisual& playerVisual) {
    if (InCrowd(playerVisual)) return;
    RunLevel* level = OwnLevel();
    if (level) playerVisual.GetTransform().SetParent(&level->Scene().GetTransform());
    playerVisual.SetState(PlayerVisual::States::Saved);
    playerVisual.SetInline(this, PlayerVisualCount());
    playerVisual.SmoothToInLinePosition(1);
    playerVisual.NotShootDuring(1);
    playerVisuals.push_back(&playerVisual);
}

void PlayerController::PlayerVisualLeave(PlayerVisual& playerVisual) {
    // A member leaves once; one that is not (or no longer) in the crowd changes nothing.
    if (!InCrowd(playerVisual)) return;
    std::erase_if(playerVisuals,
                  [&](const Platform::Ref<PlayerVisual>& ref) { return ref.Get() == &playerVisual || !ref; });
    int index = 0;
    for (const auto& ref : playerVisuals) {
        PlayerVisual* member = ref.Get();
        member->UpdateIndex(index++);
        member->SmoothToInLinePosition(0.25f);
    }
    if (!playerVisuals.empty()) return;
    RunLevel* level = OwnLevel();
    if (!level) return;
    if (BrelkTools::CameraManager::ManagedCamera* death = level->DeathCamera()) death->Transition(0.5f);
    level->GoToEnd(LevelSceneBase::EndTypes::Lose);
}

bool PlayerController::RoomToPass(const Vec3& p, const Vec3& right, float place, float towards,
                                  const Vec3& ahead, float margin, float w) const {
    const float shift = ((towards > 0 ? 1 - margin : margin) - place) * w;
    if (shift * towards <= 0) return false; // already at the edge on that side
    const float r = collisionRadius;
    const float look = std::max(r * collisionHelperFrontFactor, r);
    Platform::RaycastHit hit;
    return !Platform::PhysicsWorld::Current().SphereCast(p + right * shift, r, ahead, hit, look,
                                                         collisionLayerMask);
}

void PlayerController::MoveOnTrack(Platform::Spline& track, float splineWidth, float dt) {
    Platform::SphereCollider* sphere = sphereCollider.Get();
    if (!sphere) return;
    const float r = collisionRadius;
    const float w = splineWidth > 0 ? splineWidth : 1.0f;
    const float length = track.Length();
    Platform::Transform& self = GetTransform();
    Platform::Transform& trackFrame = track.GetTransform();
    auto& world = Platform::PhysicsWorld::Current();

    // 2. This step's speed and sensitivity.
    velocity = velocityDefault;
    inputDeltaFactor = inputDeltaFactorDefault;

    // 3-4. Feelers and side-step.
    const float placeAtStart = xPosition;
    Vec3 p = self.Position();
    Vec3 right = self.Right();
    Vec3 side = right * (r * collisionHelperRightFactor);
    float reach = r * collisionHelperFrontFactor;
    Platform::RaycastHit hit;
    bool leftHit = reach > 0 && world.Raycast(p - side, onSplineForward, hit, reach, collisionLayerMask);
    bool rightHit = reach > 0 && world.Raycast(p + side, onSplineForward, hit, reach, collisionLayerMask);
    float sideStep = 0;
    if (rightHit && !leftHit && delta >= 0)
        sideStep = -collisionHelperVelocity * dt;
    else if (leftHit && !rightHit && delta <= 0)
        sideStep = collisionHelperVelocity * dt;
    // No side-step where it cannot get the head past the block's end: when the blocked feeler
    // still sees the block from the farthest place the track's edge allows on the step's side.
    // It would only press the head against the edge, against a finger dragging it the other way
    // round the block.
    const float margin = std::min(r / w, 0.5f);
    if (sideStep != 0) {
        float shift = ((sideStep > 0 ? 1 - margin : margin) - xPosition) * w;
        Vec3 blockedFeeler = sideStep > 0 ? p - side : p + side;
        if (shift * sideStep <= 0 ||
            world.Raycast(blockedFeeler + right * shift, onSplineForward, hit, reach, collisionLayerMask))
            sideStep = 0;
    }
    xPositionTarget += sideStep / w;

    // 5. Look-ahead on the track.
    float step = velocity * dt;
    SampleTrack(track, onSplineDistance + step);

    // 6. Constant world speed: the advance along the centre line is scaled so that the head
    // covers about `step` in the world on the outside of a bend as on the inside. Standing on
    // the look-ahead point already (at the track's end, or at speed 0) it advances by `step`.
    Vec3 target = onSplinePosition + (onSplineRotation * worldRight) * (xPosition - 0.5f) * w;
    float m = glm::length(target - p);
    float advance = m > Math::epsilon ? step * step / m : step;
    if (!std::isfinite(advance)) advance = 0;
    onSplineDistance = std::clamp(onSplineDistance + advance, 0.0f, length);
    SampleTrack(track, onSplineDistance);

    // 7. Lateral clamp (the sphere's edge stays on the track).
    if (!std::isfinite(xPositionTarget)) xPositionTarget = xPosition;
    xPositionTarget = std::clamp(xPositionTarget, margin, 1 - margin);
    xPosition = xPositionTarget;
    // The drags so far are consumed: the next held event adds to the new place.
    const float drag = deltaSinceStep;
    const bool dragged = drag != 0;
    deltaSinceStep = 0;

    // 8-9. Sweep towards the wanted place in short validated sub-steps.
    Vec3 lateralAxis = onSplineRotation * worldRight;
    Vec3 wanted = onSplinePosition + lateralAxis * (xPosition - 0.5f) * w;
    Vec3 move = wanted - p;
    // Dragged while a block stands right ahead, the head moves sideways only: the run's forward
    // push would roll its sphere round the block's corner, back against the finger, into a gap
    // too narrow to pass (faster than a slow drag takes it across the block). The push stays
    // where it helps: where the block's surface leans the finger's way, or where the roll leads
    // round the block's end into room to pass. A weaving finger that turns back just short of
    // clearing a block would otherwise have the head rolled back onto the block's face at every
    // swing, for good.
    if (dragged) {
        Vec3 sideways = lateralAxis * glm::dot(move, lateralAxis);
        Vec3 ahead = move - sideways;
        float aheadLength = glm::length(ahead);
        Platform::RaycastHit blocked;
        if (aheadLength > 0 &&
            world.SphereCast(p, r, ahead / aheadLength, blocked, aheadLength, collisionLayerMask) &&
            blocked.distance < 0.5f * aheadLength) {
            // The push slides the sphere along the block towards the side its surface leans to
            // (a face square to the run leans nowhere; past the block's end, the corner leans out).
            constexpr float leanLeast = 0.15f;
            const float lean = glm::dot(blocked.normal, right);
            const bool fingersWay = lean * drag > 0;
            if (std::fabs(lean) < leanLeast ||
                (!fingersWay && !RoomToPass(p, right, placeAtStart, lean, ahead / aheadLength, margin, w)))
                move = sideways;
        }
    }
    float remaining = glm::length(move);
    Vec3 direction = remaining > 0 ? move / remaining : Vec3(0);
    float subStep = r * collisionValidationRadiusFactor;
    if (!(subStep > 0)) subStep = remaining;
    Vec3 position = p;
    for (int i = 0; remaining > 0 && i < collisionValidationMaxIteration; ++i) {
        float k = std::min(remaining, subStep);
        NimbEngines::Physics::SphereValidateMovement(position, onSplineRotation, direction * k, *sphere,
                                                     collisionLayerMask, Platform::TriggerPolicy::UseGlobal,
                                                     0);
        remaining -= k;
    }
    if (!Finite(position)) position = p;

    // 10. Back onto the track from where the sweep left the head.
    onSplineProgression = track.NearestParameter(trackFrame.InverseTransformPoint(position));
    onSplineDistance = track.ParameterToDistance(onSplineProgression);
    SampleTrack(track, onSplineDistance);

    // 11. The lateral place actually reached.
    Vec3 e = position - onSplinePosition;
    float n = glm::length(e);
    float sign = glm::dot(e, onSplineRotation * worldRight) > 0 ? 1.0f : -1.0f;
    xPosition = n > 0 ? n * sign / w + 0.5f : 0.5f;

    // 12. Placement.
    self.SetPositionAndRotation(onSplinePosition + (onSplineRotation * worldRight) * (xPosition - 0.5f) * w,
                                onSplineRotation);
}

void PlayerController::OnPlayFixedUpdate() {
    RunLevel* level = OwnLevel();
    if (!LevelSceneBase::RaisedBy(RunLevel::SceneOf(level))) return;
    Platform::Spline* track = level ? level->Spline() : nullptr;
    if (!track || !sphereCollider) return;
    const float dt = NimbTime::DeltaFixed();

    // 1. Finger time.
    if (fingerOnScreen)
        fingerOnScreenDuration += dt;
    else
        fingerNotOnScreenDuration += dt;

    // 2-12. Along the track and around the blocks.
    MoveOnTrack(*track, level->SplineWidth(), dt);

    // 13. Trail.
    Vec3 head = GetTransform().Position();
    Platform::Transform* last = lastSplineSegment.Get();
    Platform::Transform* current = currentSplineSegment.Get();
    Platform::Spline* trail = playerControllerSpline.Get();
    if (last && current && trail) {
        Vec3 u = head - last->Position();
        float ul = glm::length(u);
        if (updateSplineEvery > 0 && ul >= updateSplineEvery) {
            current->SetPosition(last->Position() + (u / ul) * updateSplineEvery);
            lastSplineSegment = current;
            currentSplineSegment = &trail->AppendPoint(trail->GetTransform().InverseTransformPoint(head));
        } else {
            current->SetPosition(head);
        }
    }

    // 14. The run camera follows.
    if (Cameras::PlayerFollowCamera* camera = level->PlayerFollowCamera()) camera->UpdateTargets();

    // 15. Distance events, newest first; those added by a callback wait for the next check.
    if (onSplineDistance > progressionEventCheckLast + progressionEventCheckEvery) {
        progressionEventCheckLast = onSplineDistance;
        for (int i = static_cast<int>(progressionEvents.size()) - 1; i >= 0; --i) {
            if (i >= static_cast<int>(progressionEvents.size())) continue;
            if (progressionEvents[i].at > progressionEventCheckLast) continue;
            std::function<void()> callback = std::move(progressionEvents[i].callback);
            progressionEvents.erase(progressionEvents.begin() + i);
            if (callback) callback();
        }
    }
}

} // namespace Gravik::Games
