#pragma once

#include <functional>
#include <vector>

#include "input/FingerTouch.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"

namespace Gravik::Levels {
class RunLevel;
}

namespace Gravik::Games {

class PlayerVisual;

/// A distance mark along the track with a one-shot callback.
struct ProgressionEvent {
    float at = 0;
    std::function<void()> callback;
};

/// The head of the running crowd. During play it advances along the level's track at a constant
/// world speed while the finger's horizontal drag sets its lateral place, keeps its sphere out of
/// obstacles (short validated sub-steps, plus a side-step when one of two forward feelers sees an
/// obstacle), lays down the trail the members follow, fires distance events, owns the crowd list
/// and ends the level as lost when the last member leaves.
///
/// Drags add up: every held event between two physics steps adds its movement to the target, so
/// no part of a drag is lost when several frames run between two steps (the step consumes the sum).
/// A screen width of 0 counts as no movement.
class PlayerController : public Platform::Behaviour {
    GRAVIK_OBJECT(PlayerController, Platform::Behaviour)

public:
    using FingerTouch = BrelkTools::TouchInput::FingerTouch;

    PlayerController();
    ~PlayerController() override;

    int Score() const { return score; }
    bool FingerOnScreen() const { return fingerOnScreen; }
    float XPosition() const { return xPosition; }
    float XPositionTarget() const { return xPositionTarget; }
    float OnSplineProgression() const { return onSplineProgression; }
    float OnSplineDistance() const { return onSplineDistance; }
    const Platform::Vec3& OnSplinePosition() const { return onSplinePosition; }
    const Platform::Vec3& OnSplineForward() const { return onSplineForward; }
    const Platform::Quat& OnSplineRotation() const { return onSplineRotation; }
    /// The crowd in line order (element 0 runs at the controller); entries may read empty only
    /// between a member's destruction and its leave.
    const std::vector<Platform::Ref<PlayerVisual>>& PlayerVisuals() const { return playerVisuals; }
    int PlayerVisualCount() const { return static_cast<int>(playerVisuals.size()); }
    float DistanceBetweenPlayer() const { return distanceBetweenPlayer; }
    /// The trail (null before Initialize).
    Platform::Spline* PlayerControllerSpline() const { return playerControllerSpline.Get(); }
    float Velocity() const { return velocity; }
    float Delta() const { return delta; }

    void EarnScore(int value) { score += value; }

    /// Share of play time with a finger down, in percent, rounded half to even; 0 before any
    /// physics step of play.
    int FingerOnScreenPercent() const;

    /// `callback` runs once, at the first progression check at which the distance is >= `at`.
    void SubscribeProgressionEvent(float at, std::function<void()> callback);

    /// The intro's set-up: place on the track, face it, size the sphere, make the trail and the
    /// first member. Logs one error and does nothing without a level, track or collider.
    void Initialize();
    /// One more member from the template at the end of the line (a testing tool).
    void AddPlayer();
    /// A rescued ally joins at the end of the line.
    void PlayerVisualJoin(PlayerVisual& playerVisual);
    /// A killed member leaves; the line closes up. The last one leaving loses the level.
    void PlayerVisualLeave(PlayerVisual& playerVisual);

    /// Bus handlers of the level's phases.
    void OnPlayStart();
    void OnPlayFixedUpdate();
    void OnPlayEnd();
    /// One physics step of the head along `track` (of usable width `splineWidth`) and around the
    /// blocks: feelers and side-step, the advance at constant world speed, the lateral clamp, the
    /// validated sweep, the re-projection onto the track and the placement. The play step runs
    /// it; the level check runs it on a head of its own.
    void MoveOnTrack(Platform::Spline& track, float splineWidth, float dt);

    /// Touch handlers (subscribed from play start to play end, and never past disable/destroy).
    void OnTapPlay(const FingerTouch& finger);
    void OnTouchDownPlay(const FingerTouch& finger);
    void OnTouchHeldPlay(const FingerTouch& finger);
    void OnTouchUpPlay(const FingerTouch& finger);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("score", score);
        v("inputDeltaFactorDefault", inputDeltaFactorDefault);
        v("inputDeltaFactor", inputDeltaFactor);
        v("fingerOnScreen", fingerOnScreen);
        v("previousScreenPosition", previousScreenPosition);
        v("xPositionTarget", xPositionTarget);
        v("xPosition", xPosition);
        v("pixelDelta", pixelDelta);
        v("delta", delta);
        v("velocityDefault", velocityDefault);
        v("velocity", velocity);
        v("onSplineProgression", onSplineProgression);
        v("onSplineDistance", onSplineDistance);
        v("onSplinePosition", onSplinePosition);
        v("onSplineForward", onSplineForward);
        v("onSplineRotation", onSplineRotation);
        v("collisionLayerMask", collisionLayerMask);
        v("collisionRadius", collisionRadius);
        v("sphereCollider", sphereCollider);
        v("collisionValidationMaxIteration", collisionValidationMaxIteration);
        v("collisionValidationRadiusFactor", collisionValidationRadiusFactor);
        v("collisionHelperRightFactor", collisionHelperRightFactor);
        v("collisionHelperFrontFactor", collisionHelperFrontFactor);
        v("collisionHelperVelocity", collisionHelperVelocity);
        v("visualTransform", visualTransform);
        v("progressionEventCheckEvery", progressionEventCheckEvery);
        v("progressionEventCheckLast", progressionEventCheckLast);
        ReflectCrowd(v);
        v("updateSplineEvery", updateSplineEvery);
        v("distanceBetweenPlayer", distanceBetweenPlayer);
        v("fingerOnScreenDuration", fingerOnScreenDuration);
        v("fingerNotOnScreenDuration", fingerNotOnScreenDuration);
    }

    int score = 0;
    float inputDeltaFactorDefault = 1;
    float inputDeltaFactor = 1;
    bool fingerOnScreen = false;
    Platform::Vec2 previousScreenPosition{0.5f, 0.5f};
    float xPositionTarget = 0.5f;
    float xPosition = 0.5f;
    float pixelDelta = 0;
    float delta = 0;
    float velocityDefault = 10;
    float velocity = 0;
    float onSplineProgression = 0;
    float onSplineDistance = 0;
    Platform::Vec3 onSplinePosition{0};
    Platform::Vec3 onSplineForward{0, 0, 1};
    Platform::Quat onSplineRotation{1, 0, 0, 0};
    Platform::LayerMask collisionLayerMask{};
    float collisionRadius = 1;
    Platform::Ref<Platform::SphereCollider> sphereCollider;
    int collisionValidationMaxIteration = 32;
    float collisionValidationRadiusFactor = 1;
    float collisionHelperRightFactor = 0.5f;
    float collisionHelperFrontFactor = 0.5f;
    float collisionHelperVelocity = 1;
    Platform::Ref<Platform::Transform> visualTransform;
    float progressionEventCheckEvery = 1;
    float progressionEventCheckLast = 0;
    std::vector<ProgressionEvent> progressionEvents;
    Platform::Ref<PlayerVisual> defaultPlayerVisual;
    std::vector<Platform::Ref<PlayerVisual>> playerVisuals;
    float updateSplineEvery = 0.5f;
    Platform::Ref<Platform::Transform> lastSplineSegment;
    Platform::Ref<Platform::Transform> currentSplineSegment;
    float distanceBetweenPlayer = 1;
    Platform::Ref<Platform::Spline> playerControllerSpline;
    float fingerOnScreenDuration = 0;
    float fingerNotOnScreenDuration = 0;

    /// The level whose tree holds this head (the newest level when it sits outside any).
    Levels::RunLevel* OwnLevel() const;

private:
    // The member template and the crowd list, kept out of the header's instantiations so the
    // member type may stay incomplete here.
    template <class V> void ReflectCrowd(V& v);

    void SubscribeTouch();
    void UnsubscribeTouch();
    void SubscribeBus();
    void UnsubscribeBus();
    void SampleTrack(float distance);
    void SampleTrack(Platform::Spline& track, float distance);
    bool InCrowd(const PlayerVisual& member) const;
    // Whether the head's sphere at `p` (lateral place `place`, right axis `right`), moved to the
    // farthest place the track's edge allows on the side of `towards` (its sign), would meet
    // nothing along `ahead` for the feelers' reach (at least a radius): room there to pass.
    bool RoomToPass(const Platform::Vec3& p, const Platform::Vec3& right, float place, float towards,
                    const Platform::Vec3& ahead, float margin, float w) const;
    // A member from the template, in Saved at the end of the line (standing with `standStill`).
    void CreateFirstMember(bool standStill);

    // Drag movement (screen widths) of the held events since the last physics step.
    float deltaSinceStep = 0;
    bool touchSubscribed = false;
    bool busSubscribed = false;
    bool warnedScreenWidth = false;
    std::vector<Platform::Vec3> trailScratch;
};

} // namespace Gravik::Games
