// Animation stage cost: animators ticking and posing, particle systems simulating. Each benchmark
// also reports the heap allocations made per frame once warm (expected: 0).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
// Tally for the whole process, raised by the replaced operator new below. It is never reset, so
// each benchmark reads it before and after its timed loop and reports the difference. Atomic
// because any thread may allocate.
std::atomic<long> allocations{0};
}

// Counting replacement of the global allocator; GCC cannot see that malloc backs both sides.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is handed between threads
    // through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form has to be replaced too, so that memory from malloc goes back to free whichever
// delete is chosen.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace Platform;

namespace Bench {

EngineConfig Config() {
    EngineConfig config;
    config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
    config.volatilePrefs = true;
    return config;
}

/// 400 running characters, half of them reaching for their gun with both hands.
class Reacher : public Behaviour {
    GRAVIK_OBJECT(Reacher, Behaviour)

public:
    Animator* animator = nullptr;
    void OnAnimatorIK(int) override {
        // The target is worked out again on each IK callback, so it follows the runner's current
        // position and rotation.
        Vec3 grip = GetTransform().TransformPoint({0, 1, 0.5f});
        animator->SetIKPosition(AvatarIKGoal::RightHand, grip);
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
        animator->SetIKPosition(AvatarIKGoal::LeftHand, grip);
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
    }
};

void BM_Animators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine(Config());
    auto* controller = engine.Assets().Load<AnimatorController>("animators/CrowdMember.json");
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Runner");
        // Rows of 20 along x, one unit apart: runner 45 stands at x = 5, z = 2.
        go.GetTransform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        Animator& a = go.AddComponent<Animator>();
        a.SetController(controller);
        a.SetFloat("Speed", 1);
        a.SetTrigger("Move");
        // The callback uses the animator pointer without a check, so it is set here, before any
        // frame runs.
        if (i % 2 == 0) go.AddComponent<Reacher>().animator = &a;
        animators.push_back(&a);
    }
    // These frames run before the baseline is read, which keeps start-up allocations out of the
    // figure.
    engine.RunFrames(10);
    long frames = 0;
    long before = allocations.load();
    for (auto _ : state) {
        // Something changes every frame, as gameplay would.
        animators[static_cast<std::size_t>(frames % count)]->SetTrigger("Help");
        // Seven places ahead of the other trigger, wrapping at the end: with 400 runners, frame
        // 395 sends Help to 395 and Move to 2. A runner thus gets Move seven frames before its
        // Help.
        animators[static_cast<std::size_t>((frames + 7) % count)]->SetTrigger("Move");
        engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    long allocated = allocations.load() - before;
    // The rate divides animator updates by elapsed seconds and the inversion turns that into
    // seconds per update: 400 runners over 1,000 frames in 0.4 s give one microsecond each.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The lower bound of 1 avoids dividing by zero if the loop body never ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_Animators)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_ParticleSystems(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine(Config());
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Effect");
        go.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        auto& ps = go.AddComponent<ParticleSystem>();
        // 100 particles alive in the steady state: 100 per second living 1 s.
        ps.main.startLifetime = 1;
        ps.main.startSpeed = ParticleMinMax(2.0f, 4.0f);
        ps.main.gravityModifier = 0.5f;
        ps.emission.rateOverTime = 100;
        ps.Play();
    }
    // Each system's particle count climbs until its first particles expire, so this growth is left
    // behind before the baseline is taken.
    engine.RunFrames(120);
    long frames = 0;
    long before = allocations.load();
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    long allocated = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_ParticleSystems)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace Bench

#include "platform/engine/Serialization.h"
namespace Bench {
GRAVIK_REGISTER(Reacher, "Bench.Reacher")
}

BENCHMARK_MAIN();
