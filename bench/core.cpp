// Core patterns: event bus publish (lookup + invoke), one lite state-machine tick, allocations.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/EventBus.h"
#include "core/FrameLoop.h"
#include "core/StateMachineLite.h"
#include "core/StateMachineUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "support/AllocationCounter.h"

using namespace Platform;
namespace Brelk = BrelkTools::Core::DesignPatterns;

namespace BenchTypes {

// The event carries no data or code of its own; its type is what selects the entry on the bus.
class OnPlayFixedUpdateEventBusAction : public Brelk::EventBusAction<> {};
// A few more registered events so the lookup is not alone in its table.
template <int N> class OtherEvent : public Brelk::EventBusAction<> {};

/// A gameplay component listening to the phase event, as the controller and managers do.
class PhaseListener final : public Behaviour {
    GRAVIK_OBJECT(PhaseListener, Behaviour)
public:
    // Counting gives each call a visible result at almost no cost, so the figures show the
    // dispatch and not the listener's work.
    void OnPlayFixedUpdate() { ++ticks; }
    int ticks = 0;
};
GRAVIK_REGISTER(PhaseListener, "BenchTypes.PhaseListener")

enum class Phase { Load, Play, End };

class PhaseOwner final : public Behaviour {
    GRAVIK_OBJECT(PhaseOwner, Behaviour)
public:
    void Play_Update() { ++updates; }
    // Only Play has a handler; Load and End have none. The machines below therefore start in Play,
    // so that a tick has a method to call.
    static void DeclareStateMethods(NimbKit::StateMethods<PhaseOwner>& m) {
        GRAVIK_STATE_METHOD(m, PhaseOwner, Play_Update);
    }
    int updates = 0;
};
GRAVIK_REGISTER(PhaseOwner, "BenchTypes.PhaseOwner")

} // namespace BenchTypes

GRAVIK_ENUM_NAMES(BenchTypes::Phase, {BenchTypes::Phase::Load, "Load"}, {BenchTypes::Phase::Play, "Play"},
                  {BenchTypes::Phase::End, "End"});

namespace {

using namespace BenchTypes;

EngineConfig Config() {
    EngineConfig config;
    config.volatilePrefs = true;
    return config;
}

void BM_EventBusGetInvoke10Listeners(benchmark::State& state) {
    Engine engine(Config());
    // Each template argument makes a separate event type, so these calls put three other entries
    // beside the measured one.
    Brelk::EventBus::Get<OtherEvent<1>>();
    Brelk::EventBus::Get<OtherEvent<2>>();
    Brelk::EventBus::Get<OtherEvent<3>>();
    std::vector<PhaseListener*> listeners;
    for (int i = 0; i < 10; ++i) {
        auto& l = GameObject::Create("Listener").AddComponent<PhaseListener>();
        // All ten listeners join the same event, so one publish makes ten member calls.
        Brelk::EventBus::Get<OnPlayFixedUpdateEventBusAction>().AddListener(
            &l, &PhaseListener::OnPlayFixedUpdate);
        listeners.push_back(&l);
    }
    std::size_t publishes = 0, allocations = 0;
    for (auto _ : state) {
        // Get stays inside the measured lambda because the lookup is part of what a publish costs.
        allocations += Bench::AllocationsDuring(
            [] { Brelk::EventBus::Get<OnPlayFixedUpdateEventBusAction>().Invoke(); });
        ++publishes;
    }
    benchmark::DoNotOptimize(listeners.front()->ticks);
    state.counters["allocs_per_publish"] = static_cast<double>(allocations) / static_cast<double>(publishes);
    // The bus is reached without going through the engine, so the listeners are removed while
    // their objects still exist. The library may also run this function several times, and
    // leftovers would turn ten listeners into twenty.
    Brelk::EventBus::Get<OnPlayFixedUpdateEventBusAction>().RemoveAllListener();
}
BENCHMARK(BM_EventBusGetInvoke10Listeners);

void BM_EventBusGetOnly(benchmark::State& state) {
    Brelk::EventBus::Get<OtherEvent<1>>();
    Brelk::EventBus::Get<OtherEvent<2>>();
    // Taking the address gives the optimizer barrier a value to hold, so the lookup is timed
    // without any invoke.
    for (auto _ : state) benchmark::DoNotOptimize(&Brelk::EventBus::Get<OnPlayFixedUpdateEventBusAction>());
}
BENCHMARK(BM_EventBusGetOnly);

// Shared body for both machine types. The tick is not handed the machine: it fires an update
// signal that the machine must already be listening to. Declaration order matters, since locals
// are destroyed in reverse: the machine goes first, while its owner and the engine are still
// alive.
template <class Machine, class Tick> void RunMachineTick(benchmark::State& state, Tick tick) {
    Engine engine(Config());
    auto& owner = GameObject::Create("Owner").AddComponent<PhaseOwner>();
    Machine machine(&owner, Phase::Play);
    // Work done only on the first tick, such as creating a signal on first use, stays out of the
    // allocation count.
    tick(); // warm
    std::size_t ticks = 0, allocations = 0;
    for (auto _ : state) {
        allocations += Bench::AllocationsDuring(tick);
        ++ticks;
    }
    benchmark::DoNotOptimize(owner.updates);
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}

// Instance is looked up inside the lambda, so it is first called once RunMachineTick has its
// engine, and its cost counts towards each tick.
void BM_StateMachineTickToolKit(benchmark::State& state) {
    RunMachineTick<Brelk::StateMachineLite<Phase>>(
        state, [] { Brelk::Helpers::StateMachineUpdater::Instance()->OnUpdate.Invoke(); });
}
BENCHMARK(BM_StateMachineTickToolKit);

// Differs from the previous benchmark only in the machine type and the signal that drives it, so
// the two results can be compared directly.
void BM_StateMachineTickFramework(benchmark::State& state) {
    RunMachineTick<NimbKit::DesignPatterns::StateMachineLite<Phase>>(
        state, [] { NimbKit::Signals::Get<NimbKit::FrameLoop::OnUpdate>().Dispatch(); });
}
BENCHMARK(BM_StateMachineTickFramework);

} // namespace

BENCHMARK_MAIN();
