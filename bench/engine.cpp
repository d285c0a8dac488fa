// Engine core: per-component frame cost, allocations per warm frame, scene file loading.
#include "platform/engine/Engine.h"

#include <filesystem>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Serialization.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace BenchTypes {

/// A small Update hook that touches its own state, like most gameplay components.
class Spinner : public Behaviour {
    GRAVIK_OBJECT(Spinner, Behaviour)

public:
    float angle = 0;
    float speed = 90;
    // At the 1/60 s frames used here and 90 a second, each call adds 1.5 to the angle, which is
    // never wrapped back.
    void Update() override { angle += speed * Time::DeltaTime(); }
    // The key strings are the field names of the scene format. WriteScene spells "speed" the same
    // way, so a renamed key has to change in both places.
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("angle", angle);
        v("speed", speed);
    }
};

/// A component that keeps a routine and moves its transform: a warm scene's usual traffic.
class Walker : public Behaviour {
    GRAVIK_OBJECT(Walker, Behaviour)

public:
    Ref<Transform> target;
    // The routine started here never finishes: it sleeps half a second, about 30 frames at 1/60 s,
    // and loops. After the first frames a walker therefore always has one routine waiting.
    void Start() override { StartRoutine(Pace()); }
    void Update() override { GetTransform().Translate({0, 0, Time::DeltaTime()}); }
    Routine Pace() {
        while (true) co_await Wait::Seconds(0.5f);
    }
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("target", target);
    }
};

// These names are what the "type" entries in WriteScene's text refer to, so they must match it
// letter for letter.
GRAVIK_REGISTER(Spinner, "BenchTypes.Spinner")
GRAVIK_REGISTER(Walker, "BenchTypes.Walker")

} // namespace BenchTypes

namespace {

EngineConfig Config() {
    EngineConfig c;
    c.volatilePrefs = true;
    c.dataPath = std::filesystem::temp_directory_path().string();
    return c;
}

void BM_UpdateHookPerComponent(benchmark::State& state) {
    Engine engine(Config());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("Spinner").AddComponent<BenchTypes::Spinner>();
    // One frame runs untimed, so that first-frame work stays out of the loop below.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Total hook calls are iterations times count; the rate flag divides them by the elapsed time
    // and the invert flag turns that into time per call. A frame of 100 us over 10,000 components
    // gives 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateHookPerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WarmFrameAllocations(benchmark::State& state) {
    Engine engine(Config());
    for (int i = 0; i < 500; ++i) {
        GameObject& go = GameObject::Create(fmt::format("Walker {}", i));
        go.AddComponent<BenchTypes::Walker>();
        go.AddComponent<BenchTypes::Spinner>();
        GameObject::Create("Child", &go.GetTransform());
    }
    // 120 frames are two seconds of game time, enough for each half-second wait in Pace to have
    // come round several times before counting starts.
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f); // warm: lists merged, routines waiting
    std::size_t frames = 0, allocations = 0;
    for (auto _ : state) {
        allocations += Bench::AllocationsDuring([&] { engine.Frame(1.0f / 60.0f); });
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_WarmFrameAllocations)->Unit(benchmark::kMicrosecond);

std::string WriteScene(const std::string& folder, int objects) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) text += ",";
        // Doubled braces come out as single ones. Ids run from 1, and each target is the object
        // seven places on, wrapping at the end: with 1,000 objects, i = 0 points at id 8, i = 992
        // at id 1000 and i = 993 at id 1. Objects stand 40 to a row, so i = 41 lies at x 1, z 1.
        text += fmt::format(
            R"({{"id": {0}, "name": "Object {0}", "position": [{1}, 0, {2}], "rotation": [0, {3}, 0],)"
            R"( "components": [{{"type": "BenchTypes.Spinner", "speed": {3}}}, {{"type": "BenchTypes.Walker", "target": {4}}}],)"
            R"( "children": [{{"name": "Child", "position": [0, 1, 0]}}]}})",
            i + 1, i % 40, i / 40, i % 360, (i + 7) % objects + 1);
    }
    text += "]}";
    Files::WriteAtomic(folder + "/scenes/Big.scene.json", text);
    return folder;
}

void BM_LoadSceneFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "gravik-bench-content").string();
    // The file name and the "Big" passed to LoadScene below belong together. Writing happens
    // before the timed loop, so only loading is measured.
    WriteScene(folder, count);
    EngineConfig c = Config();
    c.contentPath = folder;
    Engine engine(c);
    for (auto _ : state) {
        if (!engine.Scenes().LoadScene("Big")) state.SkipWithError("load failed");
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_LoadSceneFile)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
