/*
 * Runs a state graph for one object. Setters write into an array parallel to the graph's
 * parameters, Advance picks a transition from those values and moves the state time, and
 * UpdatePose turns the state into world-space hands pulled towards their IK goals. Awake has to
 * come first, because it finds the animation system that supplies the graph and the per-frame
 * calls. The graph is shared and only read here, while values, times, goals and pose belong to the
 * animator. An index of -1 stands for no state, no parameter or no running fade.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Platform {

GRAVIK_REGISTER(Animator)

namespace {
constexpr float twoPi = 6.28318530718f;
} // namespace

float AnimatorStateInfo::Phase() const {
    // A looping state at 2.25 gives 0.25, and floor also brings negative time into the cycle, so
    // -0.25 gives 0.75. A one-shot at 2.25 stays at 1.
    if (loop) return normalizedTime - std::floor(normalizedTime);
    return Math::Clamp01(normalizedTime);
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Awake() {
    // Bind can only get a graph through the system, so this comes first. The rest pose then fills
    // Pose before the first tick.
    system = &Engine::Current().Get<AnimationSystem>();
    Bind();
    UpdatePoseRest();
}

void Animator::OnEnable() {
    if (system) system->Add(*this);
}

void Animator::OnDisable() {
    if (system) system->Remove(*this);
}

void Animator::OnDestroy() {
    if (system) system->Remove(*this);
}

void Animator::SetController(AnimatorController* value) {
    controller = Ref<AnimatorController>(value);
    if (!system) return; // not awake yet: Awake binds it
    Bind();
    UpdatePoseRest();
}

// Resets parameters, state and fade to the controller's defaults, but leaves speed and the IK
// goals alone. The value array gets the length of the graph's parameter list, so an index found in
// one is valid in the other. Without a controller or system the array is empty and the state is
// -1, which Advance takes as nothing to do.
void Animator::Bind() {
    const AnimatorController* c = controller.Get();
    graph = c && system ? system->GraphFor(*c) : nullptr;
    values.clear();
    if (graph) {
        values.resize(graph->parameters.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto& p = graph->parameters[i];
            values[i].f = p.defaultFloat;
            values[i].i = p.defaultInt;
            // A trigger starts unset whatever default the asset gives it, so binding alone cannot
            // fire a transition that waits for it.
            values[i].b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        }
    }
    currentState = graph ? graph->defaultState : -1;
    currentTime = 0;
    previousState = -1;
    previousTime = 0;
    transitionElapsed = transitionDuration = 0;
}

void Animator::Rebind() {
    // Unlike SetController, this does not refresh the pose, which keeps its old contents until the
    // next UpdatePose.
    Bind();
}

void Animator::SetSpeed(float value) {
    // Advance adds speed into the running state time, so a single NaN or infinity would stay there
    // on later frames.
    if (!std::isfinite(value)) {
        Log::Warning("Animator {}: speed must be a finite number; kept {}", GetGameObject().Name(), speed);
        return;
    }
    speed = value;
}

void Animator::Warn(std::string_view name, std::string_view problem) const {
    std::string graphName = graph ? graph->name : std::string("no controller");
    // The key holds neither the object nor the problem, so two animators on the same graph that
    // miss the same parameter log once between them. Without a system nothing is remembered and
    // each call logs.
    std::string key = graphName + "\n" + std::string(name);
    if (system && !system->FirstWarning(key)) return;
    Log::Warning("Animator {}: parameter \"{}\" {} ({})", GetGameObject().Name(), name, problem, graphName);
}

// Turns a hash into an index valid for both the graph's parameters and the values, or -1 when the
// parameter is unknown or of another kind. Callers must test for -1 before indexing. The name
// serves only the warning; hash callers pass it empty and the message shows "#" and the number.
int Animator::Lookup(int hash, std::string_view name, AnimatorParameterType type, bool warn) const {
    int index = graph ? graph->FindParameter(hash) : -1;
    if (index < 0) {
        if (warn) Warn(name.empty() ? "#" + std::to_string(hash) : std::string(name), "does not exist");
        return -1;
    }
    AnimatorParameterType actual = graph->parameters[static_cast<std::size_t>(index)].type;
    // Bools and triggers share their storage and may be read either way.
    bool compatible = actual == type ||
                      (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger) ||
                      (type == AnimatorParameterType::Trigger && actual == AnimatorParameterType::Bool);
    if (!compatible) {
        if (warn)
            Warn(name.empty() ? "#" + std::to_string(hash) : std::string(name),
                 fmt::format("is a {}, not a {}", EnumToString(actual), EnumToString(type)));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Float, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].f = value;
}

void Animator::SetFloat(int hash, float value) {
    int i = Lookup(hash, {}, AnimatorParameterType::Float, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Int, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Bool, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Trigger, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].b = true;
}

void Animator::SetTrigger(int hash) {
    int i = Lookup(hash, {}, AnimatorParameterType::Trigger, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Trigger, true);
    if (i >= 0) values[static_cast<std::size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Float, true);
    return i >= 0 ? values[static_cast<std::size_t>(i)].f : 0.0f;
}

float Animator::GetFloat(int hash) const {
    int i = Lookup(hash, {}, AnimatorParameterType::Float, true);
    return i >= 0 ? values[static_cast<std::size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Int, true);
    return i >= 0 ? values[static_cast<std::size_t>(i)].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Bool, true);
    return i >= 0 && values[static_cast<std::size_t>(i)].b;
}

bool Animator::GetTrigger(std::string_view name) const {
    int i = Lookup(AnimatorHash(name), name, AnimatorParameterType::Trigger, true);
    return i >= 0 && values[static_cast<std::size_t>(i)].b;
}

bool Animator::HasParameter(std::string_view name) const {
    // Goes round Lookup so that asking about a missing parameter logs nothing and a parameter of
    // any kind counts.
    return graph && graph->FindParameter(AnimatorHash(name)) >= 0;
}

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    // State -1 yields the default info, whose index of -1 tells the caller there is no such state.
    if (!graph || state < 0) return info;
    const auto& s = graph->states[static_cast<std::size_t>(state)];
    info.index = state;
    info.nameHash = s.hash;
    // Points into the graph instead of copying the string, so it must not be used after the graph
    // is gone.
    info.name = &s.name;
    info.normalizedTime = time;
    info.length = s.length;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return Info(currentState, currentTime);
}
AnimatorStateInfo Animator::GetPreviousStateInfo() const {
    return Info(previousState, previousTime);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int state = graph ? graph->FindState(AnimatorHash(stateName)) : -1;
    if (state < 0) {
        Log::Warning("Animator {}: no state \"{}\" to play ({})", GetGameObject().Name(), stateName,
                     graph ? graph->name : std::string("no controller"));
        return;
    }
    Enter(state, 0);
    // Has to follow Enter, which sets the time to the state's cycle offset. The requested time
    // replaces that offset and is not added to it.
    currentTime = normalizedTime;
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    int state = graph ? graph->FindState(AnimatorHash(stateName)) : -1;
    if (state < 0) {
        Log::Warning("Animator {}: no state \"{}\" to cross-fade to ({})", GetGameObject().Name(), stateName,
                     graph ? graph->name : std::string("no controller"));
        return;
    }
    Enter(state, duration);
}

// Needs a graph and a valid state index, which callers check. A positive duration keeps the old
// state and its time for blending; otherwise, or with no current state, the change is immediate.
// Only one old state is kept: if A is fading to B when C is entered, A is dropped and the blend
// runs from B to C.
void Animator::Enter(int state, float duration) {
    if (duration > 0 && currentState >= 0) {
        previousState = currentState;
        previousTime = currentTime;
        transitionElapsed = 0;
        transitionDuration = duration;
    } else {
        previousState = -1;
        transitionElapsed = transitionDuration = 0;
    }
    currentState = state;
    const auto& s = graph->states[static_cast<std::size_t>(state)];
    // The offset parameter is read only on entry, so changing it later does not shift a state that
    // is already running.
    currentTime =
        s.cycleOffsetParameter >= 0 ? values[static_cast<std::size_t>(s.cycleOffsetParameter)].f : 0.0f;
}

// Requires every condition in the transition's slice of the shared condition array to hold. An
// empty slice gives true, which leaves the decision to the source state and exit time tested in
// Advance.
bool Animator::ConditionsHold(int t) const {
    const auto& tr = graph->transitions[static_cast<std::size_t>(t)];
    for (int c = tr.firstCondition; c < tr.firstCondition + tr.conditionCount; ++c) {
        const auto& cond = graph->conditions[static_cast<std::size_t>(c)];
        const Value& v = values[static_cast<std::size_t>(cond.parameter)];
        AnimatorParameterType type = graph->parameters[static_cast<std::size_t>(cond.parameter)].type;
        // Integers are compared as floats, which are exact only up to 16777216 in magnitude;
        // 16777217 would be compared as 16777216.
        float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (cond.mode) {
        case AnimatorConditionMode::If:
            holds = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > cond.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < cond.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = number == cond.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = number != cond.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    if (!graph || currentState < 0) return;
    for (std::size_t t = 0; t < graph->transitions.size(); ++t) {
        const auto& tr = graph->transitions[t];
        if (tr.from >= 0 && tr.from != currentState) continue;
        // A negative source means any state. Without this test, such a transition would re-enter
        // its own target on each frame its conditions hold, restarting the state over and over.
        if (tr.from < 0 && tr.to == currentState && !tr.canTransitionToSelf) continue;
        // Both sides count cycles without wrapping, so an exit time of 0.75 blocks at 0.5 but
        // passes at 0.8 and still at 1.2. A negative exit time turns the test off.
        if (tr.exitTime >= 0 && currentTime < tr.exitTime) continue;
        if (!ConditionsHold(static_cast<int>(t))) continue;
        // Triggers are cleared only once the whole transition is accepted, so one whose companion
        // condition fails stays set for a later frame.
        for (int c = tr.firstCondition; c < tr.firstCondition + tr.conditionCount; ++c) {
            int p = graph->conditions[static_cast<std::size_t>(c)].parameter;
            if (graph->parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
                values[static_cast<std::size_t>(p)].b = false;
        }
        Enter(tr.to, tr.duration);
        // Going on would test the remaining transitions against the state just entered.
        break;
    }

    float step = deltaTime * speed;
    auto advance = [&](int state, float& time) {
        const auto& s = graph->states[static_cast<std::size_t>(state)];
        float factor = s.speed;
        if (s.speedParameter >= 0) factor *= values[static_cast<std::size_t>(s.speedParameter)].f;
        // Dividing by the cycle length turns seconds into cycles: a step of 0.1 s with factor 2
        // and length 0.5 s adds 0.4.
        time += step * factor / s.length;
    };
    // Runs after the transition, so a state entered in this call already receives this frame's
    // step.
    advance(currentState, currentTime);
    if (previousState >= 0) {
        advance(previousState, previousTime);
        // The fade follows the animator's speed but not the states' own factors. Taking the
        // magnitude lets it finish when speed is negative; at speed 0 it stands still. At speed 2,
        // a 0.2 s fade takes 0.1 s of delta time.
        transitionElapsed += std::fabs(step);
        if (transitionElapsed >= transitionDuration) previousState = -1;
    }
}

// Works in the animator's local space. The hands swing in opposite directions along z: at phase
// 0.25 the left is at +handSwing and the right at -handSwing, and at phase 0.5 both are back in
// the middle.
void Animator::RestHands(int state, float time, Vec3 out[2]) const {
    const auto& s = graph->states[static_cast<std::size_t>(state)];
    float phase = Info(state, time).Phase();
    float swing = s.handSwing * std::sin(twoPi * phase);
    out[0] = graph->leftHandPosition + Vec3(0, s.handRaise, swing);
    out[1] = graph->rightHandPosition + Vec3(0, s.handRaise, -swing);
}

void Animator::UpdatePoseRest() {
    Vec3 local[2] = {graph ? graph->leftHandPosition : Vec3(0), graph ? graph->rightHandPosition : Vec3(0)};
    if (graph && currentState >= 0) {
        RestHands(currentState, currentTime, local);
        if (previousState >= 0) {
            Vec3 old[2];
            RestHands(previousState, previousTime, old);
            // Weight of the current state: 0.05 s into a 0.2 s fade gives 0.25, so the hands are a
            // quarter of the way from the old rest position to the new one.
            float w = transitionDuration > 0 ? Math::Clamp01(transitionElapsed / transitionDuration) : 1.0f;
            for (int h = 0; h < 2; ++h) local[h] = old[h] + (local[h] - old[h]) * w;
        }
    }
    // Blending is finished in local space before this conversion, because the IK goals applied
    // later are in world space.
    Transform& t = GetTransform();
    Quat rotation = t.Rotation();
    for (int h = 0; h < 2; ++h) {
        pose.handPosition[h] = t.TransformPoint(local[h]);
        pose.handRotation[h] = rotation;
    }
    pose.current = GetCurrentStateInfo();
    pose.previous = GetPreviousStateInfo();
    pose.blend = previousState >= 0 && transitionDuration > 0
                     ? Math::Clamp01(transitionElapsed / transitionDuration)
                     : 1.0f;
    // Cleared first so that a state without direction parameters does not keep the last state's
    // values. The pair comes from the current state alone and is not blended during a fade.
    pose.direction = Vec2(0);
    if (graph && currentState >= 0) {
        const auto& s = graph->states[static_cast<std::size_t>(currentState)];
        if (s.directionXParameter >= 0)
            pose.direction.x = values[static_cast<std::size_t>(s.directionXParameter)].f;
        if (s.directionYParameter >= 0)
            pose.direction.y = values[static_cast<std::size_t>(s.directionYParameter)].f;
    }
}

void Animator::UpdatePose() {
    // Rebuilding the rest pose on each call keeps the pull towards the goals from adding up over
    // frames, and lets the callbacks below read the rest hands.
    UpdatePoseRest();
    // Without an IK pass no callback runs, stored goals are ignored and the rest pose is final.
    if (!graph || !graph->ikPass) return;
    const auto& components = GetGameObject().Components();
    // Index loop: a callback may add components, which then join from the next pass.
    for (std::size_t i = 0, n = components.size(); i < n; ++i) {
        // Fetched by index on each round because an added component can move the vector's storage.
        Component* c = components[i].get();
        if (c->GetType().hooks.animatorIK && c->IsActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    // Applied after the callbacks, so goals they set count in this same pass. A position weight of
    // 0.25 moves the hand a quarter of the way to its goal, and 1 puts it there.
    for (int h = 0; h < 2; ++h) {
        const Goal& g = goals[h];
        if (g.positionWeight > 0)
            pose.handPosition[h] =
                pose.handPosition[h] + (g.position - pose.handPosition[h]) * g.positionWeight;
        if (g.rotationWeight > 0)
            pose.handRotation[h] = Math::Slerp(pose.handRotation[h], g.rotation, g.rotationWeight);
    }
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    goals[Index(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    // Normalised when stored, so UpdatePose can pass it straight to Slerp.
    goals[Index(goal)].rotation = Math::SafeNormalize(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    // A non-finite weight switches the goal off; even positive infinity becomes 0 here, not 1.
    goals[Index(goal)].positionWeight = std::isfinite(weight) ? Math::Clamp01(weight) : 0.0f;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals[Index(goal)].rotationWeight = std::isfinite(weight) ? Math::Clamp01(weight) : 0.0f;
}

} // namespace Platform
