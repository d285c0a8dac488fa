#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// Kinds of animator parameters.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// How a transition condition compares its parameter with `threshold`.
enum class AnimatorConditionMode {
    If,       ///< bool or trigger set
    IfNot,    ///< bool or trigger clear
    Greater,  ///< float or int above threshold
    Less,     ///< float or int below threshold
    Equals,   ///< int equal to threshold
    NotEqual, ///< int different from threshold
};

/// A parameter declared by a controller, with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

/// One state of the graph: a looping or one-shot motion of `length` seconds that the renderer
/// poses procedurally from its name and normalised time.
struct AnimatorState {
    std::string name;
    /// Seconds of one cycle at speed 1 (values at or below 0 are read as 1).
    float length = 1;
    bool loop = true;
    /// Playback factor of this state.
    float speed = 1;
    /// Float parameter that multiplies the playback speed (empty: none).
    std::string speedParameter;
    /// Float parameter, read when the state is entered, added to its normalised time (empty: none).
    std::string cycleOffsetParameter;
    /// Float parameters forming the state's 2D direction blend (empty: none), e.g. a fall direction.
    std::string directionXParameter;
    std::string directionYParameter;
    /// Procedural hand motion, in the animator object's local space: swing amplitude along +Z
    /// (hands opposite, once per cycle) and raise along +Y.
    float handSwing = 0;
    float handRaise = 0;

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("speed", speed);
        v("speedParameter", speedParameter);
        v("cycleOffsetParameter", cycleOffsetParameter);
        v("directionXParameter", directionXParameter);
        v("directionYParameter", directionYParameter);
        v("handSwing", handSwing);
        v("handRaise", handRaise);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    template <class V> void Reflect(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

/// An edge of the graph. `from` empty (or "Any") leaves any state. It fires when every condition
/// holds and, with `exitTime` at or above 0, once the source state's normalised time reached it.
/// Triggers named by the conditions are consumed when it fires.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;
    /// Cross-fade seconds from the old state's pose to the new one.
    float duration = 0.1f;
    /// For transitions from any state: whether it may re-enter the state already playing.
    bool canTransitionToSelf = false;

    template <class V> void Reflect(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("exitTime", exitTime);
        v("duration", duration);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

/// The data-driven state graph of one character kind (`{"type": "Platform.AnimatorController"}`):
/// parameters, states, transitions, the default state and the rest pose of the hands. Shared by
/// every animator that uses it and never changed at run time.
class AnimatorController final : public Asset {
    GRAVIK_OBJECT(AnimatorController, Asset)

public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Name of the state entered first; empty: the first state.
    std::string defaultState;
    /// Rest positions of the hands in the animator object's local space.
    Vec3 leftHandPosition{-0.3f, 0.8f, 0.1f};
    Vec3 rightHandPosition{0.3f, 0.8f, 0.1f};
    /// Whether animators with this controller run the hand IK pass.
    bool ikPass = true;

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("parameters", parameters);
        v("states", states);
        v("transitions", transitions);
        v("defaultState", defaultState);
        v("leftHandPosition", leftHandPosition);
        v("rightHandPosition", rightHandPosition);
        v("ikPass", ikPass);
    }

    /// Index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter named `name`, or -1.
    int FindParameter(std::string_view name) const;
    /// The default state's index (0 when `defaultState` is empty or unknown); -1 without states.
    int DefaultStateIndex() const;
};

/// Stable 32-bit hash of a parameter or state name (FNV-1a), for lookups without strings.
int AnimatorHash(std::string_view name);

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::AnimatorParameterType, {Platform::AnimatorParameterType::Float, "Float"},
                  {Platform::AnimatorParameterType::Int, "Int"},
                  {Platform::AnimatorParameterType::Bool, "Bool"},
                  {Platform::AnimatorParameterType::Trigger, "Trigger"});
GRAVIK_ENUM_NAMES(Platform::AnimatorConditionMode, {Platform::AnimatorConditionMode::If, "If"},
                  {Platform::AnimatorConditionMode::IfNot, "IfNot"},
                  {Platform::AnimatorConditionMode::Greater, "Greater"},
                  {Platform::AnimatorConditionMode::Less, "Less"},
                  {Platform::AnimatorConditionMode::Equals, "Equals"},
                  {Platform::AnimatorConditionMode::NotEqual, "NotEqual"});
