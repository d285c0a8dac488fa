#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace BrelkTools::Core::DesignPatterns {

template <class T> class State;

/// Component form of a state machine: T (deriving from StateMachine<T>) runs one State<T>
/// component of its object at a time and forwards its frame, physics-step and late ticks to it.
/// When it wakes it gathers every State<T> on its own object and initialises each with itself.
template <class T> class StateMachine : public Platform::Behaviour {
public:
    void Awake() override {
        std::vector<State<T>*> found;
        GetGameObject().template GetComponents<State<T>>(found);
        for (State<T>* s : found) {
            AddState(*s);
            s->InitializeState(static_cast<T&>(*this));
        }
    }
    void Update() override {
        if (State<T>* s = current.Get()) s->UpdateState();
    }
    void FixedUpdate() override {
        if (State<T>* s = current.Get()) s->FixedUpdateState();
    }
    void LateUpdate() override {
        if (State<T>* s = current.Get()) s->LateUpdateState();
    }

    /// Nothing when `state` is current; otherwise ends the current state (if any), makes
    /// `state` current and starts it (if not null). Null switches to no state.
    void SwitchToState(State<T>* state) {
        if (state == current.Get()) return;
        if (State<T>* left = current.Get()) left->EndState();
        current = state;
        if (state) state->StartState();
    }
    /// Switches to the first listed state whose exact type is S; nothing when there is none.
    template <class S> void SwitchToState() {
        if (State<T>* s = Find(typeid(S))) SwitchToState(s);
    }
    /// The first listed state whose exact type is S, or null.
    template <class S> S* GetState() const { return static_cast<S*>(Find(typeid(S))); }
    /// Lists `state` (once).
    void AddState(State<T>& state) {
        if (std::find(states.begin(), states.end(), Platform::Ref<State<T>>(state)) == states.end())
            states.push_back(&state);
    }
    /// Takes `state` off the list; a current state stays current until the next switch.
    void RemoveState(State<T>& state) {
        std::erase_if(states, [&](const Platform::Ref<State<T>>& r) { return r.Get() == &state; });
    }
    /// The current state, or null.
    State<T>* CurrentState() const { return current.Get(); }
    const std::vector<Platform::Ref<State<T>>>& States() const { return states; }

protected:
    StateMachine() = default;

private:
    State<T>* Find(const std::type_info& type) const {
        for (const auto& r : states)
            if (State<T>* s = r.Get(); s && typeid(*s) == type) return s;
        return nullptr;
    }
    std::vector<Platform::Ref<State<T>>> states;
    Platform::Ref<State<T>> current;
};

/// One state of a StateMachine<T>, as a component on the machine's object. Overrides of the
/// hooks call the base first.
template <class T> class State : public Platform::Behaviour {
public:
    /// The machine it belongs to, or null before it was initialised.
    T* Context() const { return context.Get(); }
    /// True between StartState() and EndState().
    bool Activate() const { return activate; }
    /// Switches its machine to this state.
    void EnableState() {
        if (T* machine = context.Get()) machine->SwitchToState(this);
    }
    /// Switches its machine to no state.
    void DisableState() {
        if (T* machine = context.Get()) machine->SwitchToState(nullptr);
    }

    virtual void InitializeState(T& machine) { context = &machine; }
    virtual void StartState() { activate = true; }
    virtual void UpdateState() {}
    virtual void FixedUpdateState() {}
    virtual void LateUpdateState() {}
    virtual void EndState() { activate = false; }

protected:
    State() = default;

private:
    Platform::Ref<T> context;
    bool activate = false;
};

} // namespace BrelkTools::Core::DesignPatterns

namespace NimbKit::DesignPatterns {

// The framework carries the same component machine.
template <class T> using StateMachine = BrelkTools::Core::DesignPatterns::StateMachine<T>;
template <class T> using State = BrelkTools::Core::DesignPatterns::State<T>;

} // namespace NimbKit::DesignPatterns
