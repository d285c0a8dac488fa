// Renderer: the showcase grown to 400 runners and 200 obstacles, drawn on Mesa's software
// rasteriser (ms per frame, draw calls, triangles), and the CPU side alone: building the draw list
// and posing the figures, per character, with the allocations of a warm frame.
#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/CharacterVisual.h"
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/RenderSession.h"

using namespace Platform;

namespace {

constexpr int runners = 400;
constexpr int obstacles = 200;

// The showcase with its crowd and obstacles copied out along the track.
void GrowShowcase(Engine& engine) {
    engine.Scenes().LoadScene("Showcase");
    Transform* crowd = &engine.Find("Crowd")->GetTransform();
    Transform* blocks = &engine.Find("Obstacles")->GetTransform();
    // The first child serves as the model for the copies, so the scene needs at least one runner
    // and one obstacle.
    const GameObject& runner = crowd->GetChild(0)->GetGameObject();
    const GameObject& block = blocks->GetChild(0)->GetGameObject();
    // Counts from the children already there, so runners is the total and not the number added.
    // Rows hold seven: i = 10 is column 3 of row 1, at x 0 and z 4.2.
    for (int i = crowd->ChildCount(); i < runners; ++i)
        Instantiate(runner, crowd,
                    Vec3(static_cast<float>(i % 7) - 3.0f, 0.2f, 3.0f + static_cast<float>(i / 7) * 1.2f));
    // Rows of five, 2.5 apart: i = 12 is column 2 of row 2, at x 0 and z 17.
    for (int i = blocks->ChildCount(); i < obstacles; ++i)
        Instantiate(
            block, blocks,
            Vec3(static_cast<float>(i % 5) * 1.5f - 3.0f, 0.6f, 12.0f + static_cast<float>(i / 5) * 2.5f));
}

// The grown showcase, at the backend's default screen when drawn.
Bench::RenderSession ShowcaseSession(bool gpu) {
    // The session cannot be copied, so it has to be returned as a temporary, built directly in the
    // caller's variable. The setup here returns true, so without gpu the session is ok and the CPU
    // benchmarks need no Started check.
    return Bench::RenderSession(gpu, AppOptions(), [](Engine& engine) {
        GrowShowcase(engine);
        return true;
    });
}

void ShowcaseFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Bench::RenderSession s = ShowcaseSession(true);
    if (!Bench::Started(state, s)) return;
    // Unmeasured frames, so that first-time work and buffer growth stay out of the allocation
    // count.
    for (int i = 0; i < 5; ++i) s.Frame();
    std::size_t allocations = 0;
    for (auto _ : state) allocations += Bench::AllocationsDuring([&] { s.Frame(); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    const RenderStats& stats = s.engine->Get<RenderSystem>().Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["instances"] = stats.instances;
    // The library may call this function several times while it settles on an iteration count, so
    // the line can appear more than once.
    std::printf("showcase %dx%d, %d runners, %d obstacles: %d draw calls, %d triangles, %d instances\n",
                s.engine->ScreenData().width, s.engine->ScreenData().height, runners, obstacles,
                stats.drawCalls, stats.triangles, stats.instances);
}
// Wall time is used because the default, the main thread's CPU time, would miss rasterising done
// on other threads.
BENCHMARK(ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawListBuild(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Bench::RenderSession s = ShowcaseSession(false);
    s.engine->RunFrames(3);
    RenderSystem& rs = s.engine->Get<RenderSystem>();
    ViewSetup view = rs.ResolveView(540.0f / 960.0f);
    // One build before the loop lets the list reach its size, so the loop counts warm builds only.
    rs.BuildDrawList(view);
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Handing the data pointer to DoNotOptimize keeps the compiler from dropping the build as
        // unused.
        allocations += Bench::AllocationsDuring(
            [&] { benchmark::DoNotOptimize(rs.BuildDrawList(view).instances.data()); });
    }
    // An inverted rate is seconds per item, printed with an SI suffix. 1000 builds of 400 runners
    // in 0.4 s give 1e-6, one microsecond per character.
    state.counters["ns_per_character"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * runners,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["renderers"] = rs.RendererCount();
}
BENCHMARK(DrawListBuild)->Unit(benchmark::kMicrosecond);

void PoseCharacters(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Bench::RenderSession s = ShowcaseSession(false);
    s.engine->RunFrames(3);
    CharacterPoser& poser = s.engine->Get<CharacterPoser>();
    std::size_t allocations = 0;
    for (auto _ : state) allocations += Bench::AllocationsDuring([&] { poser.PoseAll(); });
    // Divides by the number of characters the poser holds, not by the runners constant, so the
    // figure stays right if the scene has other characters.
    state.counters["ns_per_character"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * poser.Count(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(PoseCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
