#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

struct AnimatorGraph;
class AnimationSystem;

/// Which clock an animator follows.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// The goals of the hand inverse-kinematics pass.
enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

/// The state of one state of the graph as seen by posing code.
struct AnimatorStateInfo {
    int index = -1; ///< index in the controller's states, -1 when there is none
    int nameHash = 0;
    const std::string* name = nullptr;
    /// Cycles played since the state was entered, plus its cycle offset: 0.5 is half-way through
    /// the first cycle, 2.25 a quarter into the third. Never wraps.
    float normalizedTime = 0;
    float length = 0; ///< seconds of one cycle
    bool loop = false;

    bool IsName(std::string_view value) const { return name && *name == value; }
    /// Position in the cycle: the fractional part for loops, clamped to 0..1 for one-shots.
    float Phase() const;
};

/// The pose an animator produced this frame, after its IK pass. World space.
struct AnimatorPose {
    AnimatorStateInfo current;
    /// The state being faded out, when IsInTransition; `blend` is the current state's weight.
    AnimatorStateInfo previous;
    float blend = 1;
    /// The current state's direction pair (its direction parameters), zero when it has none.
    Vec2 direction{0};
    Vec3 handPosition[2]{};
    Quat handRotation[2]{Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)};
};

/// Drives a character from a data-driven state graph (an AnimatorController asset).
///
/// Parameters (float, int, bool, trigger) are set by name; unknown names, and names of another
/// kind, log one warning per name and controller and are otherwise ignored (getters return 0 or
/// false). Once per frame, in the engine's animation stage, an enabled animator evaluates the
/// transitions (from any state first, then from its state, in file order; at most one fires per
/// frame, consuming the triggers it tests), advances its state time by the frame's delta × `speed`
/// × the state's speed factors, then runs the IK pass: the rest pose of the hands is computed from
/// the state, `OnAnimatorIK(0)` is called on the active components of this object that override
/// it, and each hand moves towards its goal by the goal's weights.
///
/// Disabling the animator keeps its parameters, state and time; it simply stops advancing.
class Animator final : public Behaviour {
    GRAVIK_OBJECT(Animator, Behaviour)

public:
    Animator();
    ~Animator() override;

    Ref<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("controller", controller);
        v("speed", speed);
        v("updateMode", updateMode);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Uses `value`'s graph from now on: parameters and state start again from their defaults.
    /// Null leaves the animator without a graph (every parameter is then unknown).
    void SetController(AnimatorController* value);
    const AnimatorController* Controller() const { return controller.Get(); }
    bool HasController() const { return graph != nullptr; }

    float Speed() const { return speed; }
    /// Non-finite values are refused with a warning.
    void SetSpeed(float value);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger: it stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    /// Whether a trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Hash-based forms (AnimatorHash(name)) for hot paths.
    void SetFloat(int hash, float value);
    void SetTrigger(int hash);
    float GetFloat(int hash) const;

    AnimatorStateInfo GetCurrentStateInfo() const;
    /// The state being faded out; index -1 when not in a transition.
    AnimatorStateInfo GetPreviousStateInfo() const;
    bool IsInTransition() const { return previousState >= 0; }
    /// Jumps to a state at once (no cross-fade). Unknown names log a warning and change nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Cross-fades into a state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration);
    /// Back to the controller's defaults: parameters, default state, time 0.
    void Rebind();

    /// IK goals in world space; weights are clamped to 0..1. Goals persist until changed.
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return goals[Index(goal)].position; }
    Quat GetIKRotation(AvatarIKGoal goal) const { return goals[Index(goal)].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals[Index(goal)].rotationWeight; }

    /// The pose of the last animation pass (rest pose until the first one).
    const AnimatorPose& Pose() const { return pose; }
    Vec3 HandPosition(AvatarIKGoal goal) const { return pose.handPosition[Index(goal)]; }
    Quat HandRotation(AvatarIKGoal goal) const { return pose.handRotation[Index(goal)]; }

    /// One animation step of `deltaTime` seconds (before `speed`): transitions then time. The
    /// animation stage calls it; tests and tools may too.
    void Advance(float deltaTime);
    /// The IK pass and the final pose; the animation stage calls it after every Advance.
    void UpdatePose();

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Goal {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    static int Index(AvatarIKGoal goal) { return goal == AvatarIKGoal::RightHand ? 1 : 0; }

    void Bind();
    int Lookup(int hash, std::string_view name, AnimatorParameterType type, bool warn) const;
    void Warn(std::string_view name, std::string_view problem) const;
    bool ConditionsHold(int transition) const;
    void Enter(int state, float duration);
    AnimatorStateInfo Info(int state, float time) const;
    void RestHands(int state, float time, Vec3 out[2]) const;
    void UpdatePoseRest();

    AnimationSystem* system = nullptr;
    const AnimatorGraph* graph = nullptr;
    std::vector<Value> values;
    int currentState = -1;
    float currentTime = 0; ///< normalised, cycle offset included
    int previousState = -1;
    float previousTime = 0;
    float transitionElapsed = 0;
    float transitionDuration = 0;
    Goal goals[2];
    AnimatorPose pose;
    int registryIndex = -1;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::AnimatorUpdateMode, {Platform::AnimatorUpdateMode::Normal, "Normal"},
                  {Platform::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});
GRAVIK_ENUM_NAMES(Platform::AvatarIKGoal, {Platform::AvatarIKGoal::LeftHand, "LeftHand"},
                  {Platform::AvatarIKGoal::RightHand, "RightHand"});
