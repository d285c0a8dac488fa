// Spline queries on a track and a long trail, and the trail's per-step upkeep against its length.
#include "platform/spline/Spline.h"

#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace Platform;

namespace {
Vec3 Path(float s) {
    return {20 * std::sin(s / 40), 0, s};
}

Spline& MakeCurve(int points, float spacing) {
    Spline& spline = GameObject::Create("Spline").AddComponent<Spline>();
    for (int i = 0; i < points; ++i) spline.AppendPoint(Path(static_cast<float>(i) * spacing));
    spline.Length();
    return spline;
}

EngineConfig Config() {
    EngineConfig config;
    config.volatilePrefs = true;
    return config;
}
} // namespace

static void BM_NearestOnTrack(benchmark::State& state) {
    Engine engine(Config());
    Spline& track = MakeCurve(200, 5);
    float z = 0;
    for (auto _ : state) {
        z = std::fmod(z + 7.3f, 1000.0f);
        benchmark::DoNotOptimize(track.NearestParameter({3, 0, z}));
    }
}
BENCHMARK(BM_NearestOnTrack);

static void BM_DistanceToParameterAndEvaluateOnTrail(benchmark::State& state) {
    Engine engine(Config());
    Spline& trail = MakeCurve(static_cast<int>(state.range(0)), 0.5f);
    float length = trail.Length();
    float d = 0;
    Vec3 p, t;
    for (auto _ : state) {
        d = std::fmod(d + 13.7f, length);
        trail.Evaluate(trail.DistanceToParameter(d), p, t);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_DistanceToParameterAndEvaluateOnTrail)->Arg(10000);

// One physics step of the crowd's head: move the head point, add a fixed point every 0.5 units,
// then the first query of the step (which brings the arc length up to date).
static void BM_TrailStep(benchmark::State& state) {
    Engine engine(Config());
    Spline& trail = MakeCurve(static_cast<int>(state.range(0)), 0.5f);
    Transform* last = trail.Point(trail.PointCount() - 2);
    Transform* head = trail.Point(trail.PointCount() - 1);
    float s = static_cast<float>(state.range(0) - 1) * 0.5f;
    for (auto _ : state) {
        s += 0.2f;
        Vec3 at = Path(s);
        Vec3 u = at - last->LocalPosition();
        if (glm::length(u) >= 0.5f) {
            head->SetLocalPosition(last->LocalPosition() + glm::normalize(u) * 0.5f);
            last = head;
            state.PauseTiming(); // the point's game object is the scene's cost, not the curve's
            head = &trail.AppendPoint(at);
            state.ResumeTiming();
        } else {
            head->SetLocalPosition(at);
        }
        benchmark::DoNotOptimize(trail.Length());
    }
}
BENCHMARK(BM_TrailStep)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(20000);

BENCHMARK_MAIN();
