// Effects and world-space panels: the staged fight grown to 400 runners, 200 life opponents with
// their counters, 20 allies calling for help and 2,000 live particles, every runner and opponent
// with its blob shadow, drawn on Mesa's software rasteriser at 540 x 960 (ms per frame, draw
// calls, allocations of a warm frame; the same frame without the shadows), and the CPU side of
// the particles and of the shadows alone (gathering them).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/RenderSession.h"

using namespace Platform;

namespace {

constexpr int runners = 400;
constexpr int opponents = 200;
constexpr int allies = 20;
constexpr int effects = 20;
constexpr int particlesPerEffect = 100;

// The fight scene with its crowd, opponents and allies copied out along the track, and steady
// effects: each emits 200 a second that live half a second, capped at 100.
void GrowFight(Engine& engine) {
    engine.Scenes().LoadScene("ShowcaseFight");
    auto grow = [&](const char* group, const char* name, int count, auto place) {
        Transform* parent = &engine.Find(group)->GetTransform();
        const GameObject* original = nullptr;
        for (Transform* child : parent->Children())
            if (child->GetGameObject().Name() == name) original = &child->GetGameObject();
        for (int i = static_cast<int>(parent->ChildCount()); i < count; ++i)
            Instantiate(*original, parent, place(i));
    };
    grow("Crowd", "Runner 1", runners, [](int i) {
        return Vec3(static_cast<float>(i % 10) * 0.8f - 3.6f, 0, -3.0f - static_cast<float>(i / 10) * 0.8f);
    });
    grow("Opponents", "Life 1", opponents, [](int i) {
        return Vec3(static_cast<float>(i % 8) * 1.1f - 3.9f, -1.2f, 10.0f + static_cast<float>(i / 8) * 2.5f);
    });
    grow("Allies", "Ally", allies,
         [](int i) { return Vec3(i % 2 ? 4.2f : -4.2f, 0, 6.0f + static_cast<float>(i / 2) * 5.0f); });
    Transform* fx = &engine.Find("Effects")->GetTransform();
    for (int i = 0; i < effects; ++i) {
        GameObject& go = GameObject::Create("Steady", fx);
        go.GetTransform().SetPosition(
            Vec3(static_cast<float>(i % 5) * 2.0f - 4.0f, 1.5f, 8.0f + static_cast<float>(i / 5) * 6.0f));
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.loop = true;
        ps.main.startLifetime = 0.5f;
        ps.main.startSpeed = 1.5f;
        ps.main.startSize = 0.2f;
        ps.main.maxParticles = particlesPerEffect;
        ps.emission.rateOverTime = 200;
        ps.shape.shapeType = ParticleShapeType::Sphere;
        ps.shape.radius = 0.5f;
        ps.lifetime.endColor = Color(1, 1, 1, 0);
        if (i % 2) ps.renderer.blendMode = ParticleBlendMode::Additive;
        if (i % 5 == 0) ps.renderer.shape = ParticleRenderShape::Square;
    }
}

// The fight at 540 x 960, its start-up hooks run, then grown.
Bench::RenderSession FightSession(bool gpu) {
    AppOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    return Bench::RenderSession(gpu, options, [](Engine& engine) {
        if (!StartupHooks::RunAll(engine)) return false;
        GrowFight(engine);
        return true;
    });
}

// The fight's frame; with `shadows` off, every blob shadow switched off (what they cost).
void FightFrameOf(benchmark::State& state, bool shadows) {
    Log::SetLevel(LogLevel::Error);
    Bench::RenderSession s = FightSession(true);
    if (!Bench::Started(state, s)) return;
    if (!shadows) {
        std::vector<BlobShadow*> all;
        s.engine->FindObjectsOfType(all);
        for (BlobShadow* shadow : all) shadow->SetEnabled(false);
    }
    // Long enough for every effect to reach its steady count and every buffer its size.
    for (int i = 0; i < 90; ++i) s.Frame();
    std::size_t allocations = 0;
    for (auto _ : state) allocations += Bench::AllocationsDuring([&] { s.Frame(); });
    const RenderStats& stats = s.engine->Get<RenderSystem>().Stats();
    double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["particles"] = stats.particles;
    state.counters["panels"] = stats.worldCanvases;
    state.counters["shadows"] = stats.shadows;
    std::printf("fight 540x960, %d runners, %d life opponents, %d allies%s: %d draw calls, %d particles, "
                "%d shadows, %d world panels drawn, %d instances, %d triangles, %.1f allocations per warm "
                "frame\n",
                runners, opponents, allies, shadows ? "" : " (no shadows)", stats.drawCalls, stats.particles,
                stats.shadows, stats.worldCanvases, stats.instances, stats.triangles, perFrame);
}
void FightFrame(benchmark::State& state) {
    FightFrameOf(state, true);
}
void FightFrameWithoutShadows(benchmark::State& state) {
    FightFrameOf(state, false);
}
BENCHMARK(FightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(FightFrameWithoutShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void GatherParticles(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    Bench::RenderSession s = FightSession(false);
    if (!Bench::Started(state, s)) return;
    for (int i = 0; i < 90; ++i) s.Frame();
    RenderSystem& rs = s.engine->Get<RenderSystem>();
    ViewSetup view = rs.ResolveView(540.0f / 960.0f);
    ParticleBatcher batcher;
    batcher.Build(*s.engine, view);
    std::size_t allocations = 0;
    for (auto _ : state)
        allocations += Bench::AllocationsDuring([&] {
            batcher.Build(*s.engine, view);
            benchmark::DoNotOptimize(batcher.Instances().data());
        });
    state.counters["particles"] = static_cast<double>(batcher.Instances().size());
    state.counters["ns_per_particle"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(batcher.Instances().size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(GatherParticles)->Unit(benchmark::kMicrosecond);

// The CPU side of the shadow pass: finding the ground under every caster and keeping those in view.
void GatherShadows(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    Bench::RenderSession s = FightSession(false);
    if (!Bench::Started(state, s)) return;
    for (int i = 0; i < 10; ++i) s.Frame();
    RenderSystem& rs = s.engine->Get<RenderSystem>();
    const DrawList& list = rs.BuildDrawList(rs.ResolveView(540.0f / 960.0f));
    ShadowBatcher& batcher = rs.Shadows();
    batcher.Build(list);
    std::size_t allocations = 0;
    for (auto _ : state)
        allocations += Bench::AllocationsDuring([&] {
            batcher.Build(list);
            benchmark::DoNotOptimize(batcher.Instances().data());
        });
    state.counters["casters"] = batcher.CasterCount();
    state.counters["shadows"] = static_cast<double>(batcher.Instances().size());
    state.counters["ns_per_caster"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * batcher.CasterCount(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(GatherShadows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
