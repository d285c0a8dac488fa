// 200 character bodies stepping among 1,000 static boxes: each walks (validated capsule moves),
// tries to step up when blocked and keeps to the ground, stepped by NimbEngine in its layers.
// Reports the median time of one frame with one physics step, and heap allocations per warm step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "demos/DemoAbilities.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

using namespace Platform;
using namespace Gravik::BodiesDemo;

namespace {

constexpr float fieldSize = 80;
constexpr int groundLayer = 9;
constexpr int obstacleLayer = 3;
constexpr int characterLayer = 8;

struct Crowd {
    std::unique_ptr<Engine> engine;
    std::vector<WalkAbility*> walkers;
    std::vector<float> headings;

    Crowd(int bodies, int boxes) {
        EngineConfig c;
        c.volatilePrefs = true;
        c.dataPath = std::filesystem::temp_directory_path().string();
        c.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        engine = std::make_unique<Engine>(c);
        // The demo abilities narrate each climb and landing at message level: off here, as in a
        // run with --log-level warning, so the figures are the stepping's own.
        Log::SetLevel(LogLevel::Warning);
        PhysicsWorld& world = engine->Get<PhysicsWorld>();
        GameObject::Create("NimbEngine").AddComponent<NimbEngines::NimbEngine>().setting =
            Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        GameObject& floor = GameObject::Create("Floor");
        floor.SetLayer(groundLayer);
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({fieldSize + 20, 1, fieldSize + 20});
        RandomGenerator rng(11);
        for (int i = 0; i < boxes; ++i) {
            GameObject& go = GameObject::Create("Box");
            // A quarter are low steps to climb, the rest walls.
            const bool low = i % 4 == 0;
            go.SetLayer(low ? groundLayer : obstacleLayer);
            const Vec3 size{rng.Range(0.5f, 2.0f), low ? 0.3f : rng.Range(0.8f, 2.0f), rng.Range(0.5f, 2.0f)};
            go.GetTransform().SetPosition({rng.Range(-fieldSize / 2, fieldSize / 2), size.y / 2,
                                           rng.Range(-fieldSize / 2, fieldSize / 2)});
            go.GetTransform().SetRotation(Math::Euler({0, rng.Range(0.0f, 360.0f), 0}));
            go.AddComponent<BoxCollider>().SetSize(size);
        }
        const LayerMask mask((1u << groundLayer) | (1u << obstacleLayer));
        for (int i = 0; i < bodies; ++i) {
            Vec3 at;
            // A free spot for each.
            do {
                at = {rng.Range(-fieldSize / 2, fieldSize / 2), groundSkin,
                      rng.Range(-fieldSize / 2, fieldSize / 2)};
            } while (
                !world.OverlapCapsule(at + Vec3(0, 0.45f, 0), at + Vec3(0, 1.25f, 0), 0.45f, mask).empty());
            GameObject& go = GameObject::Create("Walker");
            go.SetActive(false);
            go.SetLayer(characterLayer);
            go.GetTransform().SetPosition(at);
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.6f);
            capsule.SetCenter({0, 0.8f, 0});
            auto& character = go.AddComponent<CapsuleCharacter>();
            character.layerRangeType = NimbEngines::LayerRangeTypes::Character;
            character.collideLayerMask = mask;
            character.capsuleCollider = &capsule;
            auto& walk = go.AddComponent<WalkAbility>();
            auto& stepUp = go.AddComponent<StepUpAbility>();
            auto& gravity = go.AddComponent<GravityAbility>();
            character.abilities = {&walk, &stepUp, &gravity};
            go.SetActive(true);
            walkers.push_back(&walk);
            headings.push_back(rng.Range(0.0f, 6.2832f));
        }
        Steer(0);
        // Warm up: every character registered, every buffer at its size.
        engine->RunFrames(20, 0.02f);
    }
    // Each walker turns slowly, so the crowd keeps meeting walls and steps.
    void Steer(int step) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = headings[i] + 0.01f * static_cast<float>(step);
            walkers[i]->moveInput = {std::cos(a), std::sin(a)};
        }
    }
};

void BM_BodiesStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> times;
    times.reserve(100000);
    std::size_t allocations = 0, steps = 0;
    int step = 0;
    for (auto _ : state) {
        crowd.Steer(++step);
        const auto start = std::chrono::steady_clock::now();
        allocations += Bench::AllocationsDuring([&] { crowd.engine->RunFrames(1, 0.02f); });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
        ++steps;
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_step_ms"] = times[times.size() / 2] * 1e3;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["bodies"] = static_cast<double>(state.range(0));
    state.counters["boxes"] = static_cast<double>(state.range(1));
}

} // namespace

BENCHMARK(BM_BodiesStep)->Args({200, 1000})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
