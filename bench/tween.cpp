// 1,000 running tweens: cost per tween per frame and heap allocations per frame once warm.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"

using namespace Platform;

// Half the tweens move transforms and half write floats through a callback. All loop without end,
// so the same number is running in every measured frame.
static void BM_RunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    EngineConfig config;
    config.volatilePrefs = true;
    Engine engine(config);
    // Reserved before the first tween is made and well above the 1000 used here, so growth of the
    // pool does not count against the frames.
    Tweens::SetCapacity(2000, 250);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            Transform& t = GameObject::Create("Moved").GetTransform();
            Tweens::Move(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        } else {
            // The callback keeps this address, so values is sized once up front and must not be
            // resized while the tweens run.
            float* v = &values[static_cast<std::size_t>(i)];
            Tweens::Value(0.0f, 1.0f, 0.5f, [v](float x) { *v = x; }).SetLoops(-1, LoopType::Restart);
        }
    }
    // Warm-up frames, left out of the count.
    engine.RunFrames(10);
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        std::size_t before = Bench::Allocations();
        engine.Frame(1.0f / 60.0f);
        allocations += Bench::Allocations() - before;
        ++frames;
    }
    // Seconds per tween per frame, as an inverted rate: 1000 frames of 1000 tweens in 0.05 s give
    // 50 ns.
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_RunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and finishing short tweens: allocations once the pool is reserved.
static void BM_CreateAndComplete(benchmark::State& state) {
    EngineConfig config;
    config.volatilePrefs = true;
    Engine engine(config);
    Tweens::SetCapacity(2000, 250);
    float value = 0;
    std::size_t allocations = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        std::size_t before = Bench::Allocations();
        // Each sequence is a 0.02 s tween followed by a callback, and creating it is part of what
        // is measured.
        for (int i = 0; i < 100; ++i) {
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::Value(0.0f, 1.0f, 0.02f, [&value](float x) {
                 value = x;
             })).AppendCallback([&value] { value = 0; });
        }
        // One frame of about 0.0167 s does not reach the end of a 0.02 s tween, but two make
        // 0.0333 s. With a single frame the sequences would pile up from one iteration to the
        // next.
        engine.Frame(1.0f / 60.0f);
        engine.Frame(1.0f / 60.0f);
        allocations += Bench::Allocations() - before;
        made += 100;
    }
    state.counters["allocs_per_sequence"] = static_cast<double>(allocations) / static_cast<double>(made);
}
BENCHMARK(BM_CreateAndComplete)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
