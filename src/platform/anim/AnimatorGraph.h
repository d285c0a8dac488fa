#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace Platform {

/// A controller turned into indices once, so that animators tick without string lookups. It
/// copies what it needs: it stays valid when the controller asset is unloaded.
struct AnimatorGraph {
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct State {
        std::string name;
        int hash = 0;
        float length = 1;
        bool loop = true;
        float speed = 1;
        int speedParameter = -1;
        int cycleOffsetParameter = -1;
        int directionXParameter = -1;
        int directionYParameter = -1;
        float handSwing = 0;
        float handRaise = 0;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; ///< -1: any state
        int to = 0;
        int firstCondition = 0;
        int conditionCount = 0;
        float exitTime = -1;
        float duration = 0;
        bool canTransitionToSelf = false;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Condition> conditions;
    /// Transitions from any state first, then the others, each group in file order.
    std::vector<Transition> transitions;
    int defaultState = -1;
    Vec3 leftHandPosition{0};
    Vec3 rightHandPosition{0};
    bool ikPass = true;

    /// Builds the graph of `controller`. Transitions and state fields that name unknown states or
    /// parameters, or a parameter of the wrong kind, are dropped with one error line each.
    static AnimatorGraph Build(const AnimatorController& controller);

    int FindParameter(int hash) const {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
    int FindState(int hash) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
};

} // namespace Platform
