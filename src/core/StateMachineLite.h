#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/AutoCreatedServices.h"
#include "core/FrameLoop.h"
#include "core/StateMachineUpdater.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Time.h"

namespace NimbKit {

/// The five callbacks of one state, bound to the machine's owner; any may be empty.
struct StateMethodCache {
    std::function<void()> startState;
    std::function<void()> updateState;
    std::function<void()> fixedUpdateState;
    std::function<void()> lateUpdateState;
    std::function<void()> endState;
};

/// An owner's per-state methods by name ("Play_Start", "Play_Update", "Play_FixedUpdate",
/// "Play_LateUpdate", "Play_End"). The owner fills it in
/// `static void DeclareStateMethods(NimbKit::StateMethods<Owner>& methods)`, usually with
/// GRAVIK_STATE_METHOD; a derived owner lists its own methods first, then calls its base's
/// declaration, so its own win.
template <class Owner> class StateMethods {
public:
    using Method = void (Owner::*)();

    /// Registers `method` under `name`. A name already registered keeps its first method.
    StateMethods& Add(std::string_view name, Method method) {
        if (!Find(name)) methods.emplace_back(std::string(name), method);
        return *this;
    }
    /// The method registered under exactly `name` (case-sensitive), or null.
    Method Find(std::string_view name) const {
        for (auto& [n, m] : methods)
            if (n == name) return m;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Method>> methods;
};

/// Inside DeclareStateMethods: `GRAVIK_STATE_METHOD(methods, LevelScene, Play_Start);`.
#define GRAVIK_STATE_METHOD(methods, Owner, Name) (methods).Add(#Name, &Owner::Name)

namespace Detail {

/// Shared body of both lite machine copies; `TickSource` subscribes the three tick handlers.
template <class T, class TickSource> class StateMachineLiteBase {
    static_assert(std::is_enum_v<T>, "a lite state machine runs over an enumeration");
    static_assert(Platform::HasEnumNames<T>, "name the states with GRAVIK_ENUM_NAMES");

public:
    /// Builds the per-state callbacks from the owner's declared methods, enters `initial` (its
    /// _Start runs before this returns) and subscribes to the tick source. While that _Start
    /// runs, the owner's own handle to the machine is not assigned yet. The machine ticks whether
    /// or not an engine-object owner is active, and never once Destroy was called on the owner. A
    /// machine destroyed during a tick publish (by another machine's callback) is not called by it.
    template <class Owner> StateMachineLiteBase(Owner* objectTarget, T initial) {
        Resolve(objectTarget);
        state = initial;
        stateMethods = &CacheFor(initial);
        elapsedTimeInState = 0;
        if (stateMethods->startState) stateMethods->startState();
        const Platform::Object* ownerObject = nullptr;
        if constexpr (std::is_base_of_v<Platform::Object, Owner>) ownerObject = objectTarget;
        ticks.Subscribe(
            [this] {
                elapsedTimeInState += Platform::Time::DeltaTime();
                if (stateMethods->updateState) stateMethods->updateState();
            },
            [this] {
                if (stateMethods->fixedUpdateState) stateMethods->fixedUpdateState();
            },
            [this] {
                if (stateMethods->lateUpdateState) stateMethods->lateUpdateState();
            },
            ownerObject);
    }
    StateMachineLiteBase(const StateMachineLiteBase&) = delete;
    StateMachineLiteBase& operator=(const StateMachineLiteBase&) = delete;
    /// Unsubscribes, so a machine never ticks after it is gone.
    ~StateMachineLiteBase() { Destroy(); }

    T State() const { return state; }
    /// A state change: nothing when `value` is current; otherwise previousState = current,
    /// State() reads `value`, the left state's _End runs, the elapsed time restarts at 0 and
    /// `value`'s _Start runs. Do not change the state from inside an _End.
    void SetState(T value) {
        if (value == state) return;
        previousState = state;
        state = value;
        if (stateMethods->endState) stateMethods->endState();
        elapsedTimeInState = 0;
        stateMethods = &CacheFor(value);
        if (stateMethods->startState) stateMethods->startState();
    }
    /// The state left at the last change; the enumeration's zero value before any change.
    T PreviousState() const { return previousState; }
    /// Seconds of scaled frame time spent in the current state.
    float ElapsedTimeInState() const { return elapsedTimeInState; }
    /// Stops the ticks. The owner calls it when it is torn down; safe to call twice.
    void Destroy() { ticks.Unsubscribe(); }

private:
    template <class Owner> void Resolve(Owner* owner) {
        StateMethods<Owner> methods;
        if constexpr (requires { Owner::DeclareStateMethods(methods); }) Owner::DeclareStateMethods(methods);
        std::vector<T> values;
        for (auto& [value, name] : Platform::EnumNames<T>::values) values.push_back(value);
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        auto bind = [&](std::string_view stateName, const char* suffix) -> std::function<void()> {
            std::string name(stateName);
            name += suffix;
            auto method = methods.Find(name);
            if (!method) return {};
            return [owner, method] { (owner->*method)(); };
        };
        for (T value : values) {
            std::string_view name = Platform::EnumToString(value);
            StateMethodCache cache{bind(name, "_Start"), bind(name, "_Update"), bind(name, "_FixedUpdate"),
                                   bind(name, "_LateUpdate"), bind(name, "_End")};
            stateCache.emplace_back(value, std::move(cache));
        }
    }
    StateMethodCache& CacheFor(T value) {
        for (auto& [v, cache] : stateCache)
            if (v == value) return cache;
        // A value without a name has no methods; it is still a valid state.
        return emptyCache;
    }

    std::vector<std::pair<T, StateMethodCache>> stateCache;
    StateMethodCache emptyCache;
    T state{};
    T previousState{};
    StateMethodCache* stateMethods = &emptyCache;
    float elapsedTimeInState = 0;
    TickSource ticks;
};

/// Ticks from the tool kit's StateMachineUpdater (created when missing).
class UpdaterTicks {
public:
    void Subscribe(std::function<void()> update, std::function<void()> fixedUpdate,
                   std::function<void()> lateUpdate, const Platform::Object* owner);
    void Unsubscribe();

private:
    Platform::Ref<BrelkTools::Core::DesignPatterns::Helpers::StateMachineUpdater> updater;
    std::uint64_t tokens[3] = {};
};

/// Ticks from FrameLoop's signals (FrameLoop is created when missing).
class FrameLoopTicks {
public:
    void Subscribe(std::function<void()> update, std::function<void()> fixedUpdate,
                   std::function<void()> lateUpdate, const Platform::Object* owner);
    void Unsubscribe();

private:
    std::uint64_t tokens[3] = {};
    bool subscribed = false;
};

} // namespace Detail

namespace DesignPatterns {

/// The framework's lite state machine over enumeration T, ticked by FrameLoop's signals.
/// Per-state methods of the owner are found by name: "<State>_Start", "_Update",
/// "_FixedUpdate", "_LateUpdate", "_End" (see StateMethods).
template <class T> class StateMachineLite : public Detail::StateMachineLiteBase<T, Detail::FrameLoopTicks> {
public:
    using Detail::StateMachineLiteBase<T, Detail::FrameLoopTicks>::StateMachineLiteBase;
};

} // namespace DesignPatterns
} // namespace NimbKit

namespace BrelkTools::Core::DesignPatterns {

/// The tool kit's lite state machine over enumeration T, ticked by StateMachineUpdater; the
/// same machine as NimbKit::DesignPatterns::StateMachineLite otherwise.
template <class T>
class StateMachineLite : public NimbKit::Detail::StateMachineLiteBase<T, NimbKit::Detail::UpdaterTicks> {
public:
    using NimbKit::Detail::StateMachineLiteBase<T, NimbKit::Detail::UpdaterTicks>::StateMachineLiteBase;
};

} // namespace BrelkTools::Core::DesignPatterns

namespace NimbKit::DesignPatterns {

/// Component form of the framework's lite machine: Self (deriving from it) names its first
/// state in InitialState(); the machine is built when the component wakes, with Self as the
/// owner of the per-state methods, and stops when the component is destroyed.
template <class Self, class T> class StateMachineLiteBehaviour : public Platform::Behaviour {
public:
    virtual T InitialState() = 0;

    void Awake() override {
        machine = std::make_unique<StateMachineLite<T>>(static_cast<Self*>(this), InitialState());
    }
    void OnDestroy() override { machine.reset(); }

    /// The current state; InitialState() before the component woke.
    T State() { return machine ? machine->State() : InitialState(); }
    /// A state change (ignored before the component woke).
    void SetState(T value) {
        if (machine) machine->SetState(value);
    }
    float ElapsedTimeInState() const { return machine ? machine->ElapsedTimeInState() : 0.0f; }

protected:
    StateMachineLiteBehaviour() = default;

private:
    std::unique_ptr<StateMachineLite<T>> machine;
};

} // namespace NimbKit::DesignPatterns
