/*
 * Turns a controller into a self-contained graph whose links are vector indices. Build works in a
 * fixed order, parameters, then states, then transitions, because each stage resolves names
 * against the lists already filled. Names are matched by hash alone, and an entry or link that
 * cannot be resolved is logged and left out while the rest is still built.
 */
#include "platform/anim/AnimatorGraph.h"

#include "platform/engine/Log.h"

namespace Platform {

AnimatorGraph AnimatorGraph::Build(const AnimatorController& controller) {
    AnimatorGraph g;
    g.name = controller.AssetPath().empty() ? controller.Name() : controller.AssetPath();
    g.leftHandPosition = controller.leftHandPosition;
    g.rightHandPosition = controller.rightHandPosition;
    g.ikPass = controller.ikPass;

    for (const AnimatorParameter& p : controller.parameters) {
        int hash = AnimatorHash(p.name);
        // Only hashes are compared, so two different names that share a hash also count as a
        // duplicate.
        if (g.FindParameter(hash) >= 0) {
            Log::Error("Animator controller {}: parameter \"{}\" is declared twice; the first one is kept",
                       g.name, p.name);
            continue;
        }
        g.parameters.push_back({p.name, hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    // A state field naming a missing or non-float parameter is dropped: the state still plays.
    auto floatParameter = [&](const std::string& stateName, const char* field, const std::string& name) {
        // An empty name means the feature is not used, so -1 is returned without an error.
        if (name.empty()) return -1;
        int index = g.FindParameter(AnimatorHash(name));
        if (index < 0 || g.parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
            Log::Error("Animator controller {}: state \"{}\" {} \"{}\" is not a float parameter; ignored",
                       g.name, stateName, field, name);
            return -1;
        }
        return index;
    };
    for (const AnimatorState& s : controller.states) {
        State st;
        st.name = s.name;
        st.hash = AnimatorHash(s.name);
        // Skipped duplicates shift the indices: states A, A, B end with B at 1 here but at 2 in
        // the controller, so indices of the two must not be mixed.
        if (g.FindState(st.hash) >= 0) {
            Log::Error("Animator controller {}: state \"{}\" is declared twice; the first one is kept",
                       g.name, s.name);
            continue;
        }
        st.length = s.length > 0 ? s.length : 1;
        st.loop = s.loop;
        st.speed = s.speed;
        st.speedParameter = floatParameter(s.name, "speedParameter", s.speedParameter);
        st.cycleOffsetParameter = floatParameter(s.name, "cycleOffsetParameter", s.cycleOffsetParameter);
        st.directionXParameter = floatParameter(s.name, "directionXParameter", s.directionXParameter);
        st.directionYParameter = floatParameter(s.name, "directionYParameter", s.directionYParameter);
        st.handSwing = s.handSwing;
        st.handRaise = s.handRaise;
        g.states.push_back(std::move(st));
    }
    if (!controller.defaultState.empty() && g.FindState(AnimatorHash(controller.defaultState)) < 0)
        Log::Error("Animator controller {}: default state \"{}\" does not exist; the first state is used",
                   g.name, controller.defaultState);
    g.defaultState = g.states.empty() ? -1 : 0;
    // The name is tested for emptiness too, because an empty string also has a hash and could
    // match a state with no name.
    if (int d = g.FindState(AnimatorHash(controller.defaultState));
        !controller.defaultState.empty() && d >= 0)
        g.defaultState = d;

    std::vector<Transition> any, others;
    for (const AnimatorTransition& t : controller.transitions) {
        bool fromAny = t.from.empty() || t.from == "Any";
        Transition tr;
        // Here -1 can mean any state or a failed lookup; fromAny tells them apart in the check
        // below.
        tr.from = fromAny ? -1 : g.FindState(AnimatorHash(t.from));
        tr.to = g.FindState(AnimatorHash(t.to));
        if ((!fromAny && tr.from < 0) || tr.to < 0) {
            Log::Error("Animator controller {}: transition \"{}\" -> \"{}\" names a missing state; dropped",
                       g.name, t.from, t.to);
            continue;
        }
        tr.exitTime = t.exitTime;
        tr.duration = t.duration > 0 ? t.duration : 0;
        tr.canTransitionToSelf = t.canTransitionToSelf;
        // All transitions share one flat condition list and each keeps a start and a count: with
        // two conditions, then one, the slices are 0 and 2, then 2 and 1.
        tr.firstCondition = static_cast<int>(g.conditions.size());
        bool valid = true;
        for (const AnimatorCondition& c : t.conditions) {
            int p = g.FindParameter(AnimatorHash(c.parameter));
            if (p < 0) {
                Log::Error(
                    "Animator controller {}: transition \"{}\" -> \"{}\" tests the missing parameter \"{}\"; "
                    "dropped",
                    g.name, t.from, t.to, c.parameter);
                valid = false;
                break;
            }
            g.conditions.push_back({p, c.mode, c.threshold});
        }
        if (!valid) {
            // Conditions added before the missing parameter was met are taken back, so the next
            // transition's slice starts where this one's did.
            g.conditions.resize(static_cast<std::size_t>(tr.firstCondition));
            continue;
        }
        tr.conditionCount = static_cast<int>(g.conditions.size()) - tr.firstCondition;
        (fromAny ? any : others).push_back(tr);
    }
    g.transitions = std::move(any);
    g.transitions.insert(g.transitions.end(), others.begin(), others.end());
    return g;
}

} // namespace Platform
