// Collision queries against a track-sized field of static boxes: time per query kind, at the
// game's density (1,000 boxes) and ten times it, and heap allocations per warm query; then the
// same queries among many colliders stacked at one spot, and creating such a stack.
#include "physics/Physics.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

// The track is centred on x, from -10 to 10, and runs along z from 0 to 500. With 1,000 boxes that
// is one box per 10 square units of ground, with 10,000 one per square unit.
constexpr float trackWidth = 20;
constexpr float trackLength = 500;
constexpr int probeCount = 256;

// One engine with `boxes` static boxes scattered over the track, a mover sphere and capsule,
// and a fixed set of probe points on the track.
struct Field {
    // Owns the world and every object; the raw pointers below point into it and are valid only as
    // long as it lives.
    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
    SphereCollider* sphere = nullptr;
    CapsuleCollider* capsule = nullptr;
    BoxCollider* probeBox = nullptr;
    std::vector<Vec3> probes;

    explicit Field(int boxes) {
        EngineConfig c;
        c.volatilePrefs = true;
        c.dataPath = std::filesystem::temp_directory_path().string();
        // The setting loaded by name further down comes from this content folder, so the path has
        // to be in place before the engine is built.
        c.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        engine = std::make_unique<Engine>(c);
        world = &engine->Get<PhysicsWorld>();
        GameObject::Create("NimbEngine").AddComponent<NimbEngines::NimbEngine>().setting =
            Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        // A fixed seed gives the same field in every run. Boxes and probes draw from one sequence,
        // and braced lists evaluate left to right, so adding or moving a draw shifts everything
        // after it. Probes also differ between box counts, as they are drawn after the boxes.
        RandomGenerator rng(7);
        for (int i = 0; i < boxes; ++i) {
            GameObject& go = GameObject::Create("Box");
            // Layer 3 is the one the obstacles mask selects. The mover and walker sit on layer 1,
            // so masked queries do not hit them.
            go.SetLayer(3);
            go.GetTransform().SetPosition({rng.Range(-trackWidth / 2, trackWidth / 2), rng.Range(0.0f, 2.0f),
                                           rng.Range(0.0f, trackLength)});
            go.GetTransform().SetRotation(Math::Euler({0, rng.Range(0.0f, 360.0f), 0}));
            go.AddComponent<BoxCollider>().SetSize(
                {rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
        }
        GameObject& mover = GameObject::Create("Mover");
        mover.SetLayer(1);
        sphere = &mover.AddComponent<SphereCollider>();
        GameObject& walker = GameObject::Create("Walker");
        walker.SetLayer(1);
        // Kept far below the track, as is the probe box at -100, so neither stands among the
        // boxes.
        walker.GetTransform().SetPosition({0, -50, 0});
        capsule = &walker.AddComponent<CapsuleCollider>();
        // Lifts the capsule's centre one unit above its object's position;
        // BM_CapsuleValidateMovement subtracts the same unit.
        capsule->SetCenter({0, 1, 0});
        GameObject& probe = GameObject::Create("Probe");
        probe.GetTransform().SetPosition({0, -100, 0});
        probeBox = &probe.AddComponent<BoxCollider>();
        for (int i = 0; i < probeCount; ++i)
            probes.push_back({rng.Range(-trackWidth / 2, trackWidth / 2), 1, rng.Range(0.0f, trackLength)});
        // A few frames, as a level does before play: the broadphase settles.
        engine->RunFrames(10);
    }
};

const LayerMask obstacles = LayerMask::Layer(3);

// Runs `query` over the probes, reporting allocations per query.
template <class F> void Run(benchmark::State& state, F&& query) {
    // Builds a new field for each call, outside the timed loop. The query receives the field and
    // one probe point, so the benchmarks differ only in the lambda they pass.
    Field field(static_cast<int>(state.range(0)));
    for (const Vec3& p : field.probes) query(field, p); // warm-up: buffers and Bullet's pools
    std::size_t i = 0, allocations = 0, queries = 0;
    for (auto _ : state) {
        // The index wraps, so pass 256 starts again at the first probe. Every probe was already
        // queried once in the warm-up, so the timed loop meets no new position.
        const Vec3& p = field.probes[i++ % field.probes.size()];
        // Counting happens inside the timed region, so its small cost is part of each query's
        // time.
        allocations += Bench::AllocationsDuring([&] { query(field, p); });
        ++queries;
    }
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / static_cast<double>(queries);
    state.counters["boxes"] = static_cast<double>(state.range(0));
}

void BM_Raycast(benchmark::State& state) {
    Run(state, [](Field& f, const Vec3& p) {
        RaycastHit hit;
        benchmark::DoNotOptimize(f.world->Raycast(p, {0, 0, 1}, hit, 5, obstacles));
    });
}

void BM_SphereCast(benchmark::State& state) {
    // The buffer lives outside the lambda and is reused, so the query needs no result storage of
    // its own. At most eight hits fit.
    std::array<RaycastHit, 8> hits;
    Run(state, [&](Field& f, const Vec3& p) {
        benchmark::DoNotOptimize(f.world->SphereCastNonAlloc(p, 0.5f, {0, 0, 1}, hits, 0.5f, obstacles));
    });
}

void BM_CapsuleCast(benchmark::State& state) {
    std::array<RaycastHit, 8> hits;
    Run(state, [&](Field& f, const Vec3& p) {
        // Probes have y = 1, so the segment runs from 0.5 to 1.5, and with radius 0.5 the capsule
        // covers heights 0 to 2, where the box centres lie.
        benchmark::DoNotOptimize(f.world->CapsuleCastNonAlloc(p - Vec3(0, 0.5f, 0), p + Vec3(0, 0.5f, 0),
                                                              0.5f, {0, 0, 1}, hits, 0.5f, obstacles));
    });
}

void BM_OverlapSphere(benchmark::State& state) {
    std::array<Collider*, 8> found;
    Run(state, [&](Field& f, const Vec3& p) {
        benchmark::DoNotOptimize(f.world->OverlapSphereNonAlloc(p, 1, found, obstacles));
    });
}

void BM_Penetration(benchmark::State& state) {
    Run(state, [](Field& f, const Vec3& p) {
        Vec3 dir;
        float dist;
        // Both poses are passed in, so the colliders' own places in the world do not matter. Only
        // these two shapes are compared, which makes the number of boxes in the field irrelevant
        // to the result.
        benchmark::DoNotOptimize(PhysicsWorld::ComputePenetration(
            *f.sphere, p, Quat(1, 0, 0, 0), *f.probeBox, p + Vec3(0.6f, 0, 0), Quat(1, 0, 0, 0), dir, dist));
    });
}

void BM_PenetrationBoxBox(benchmark::State& state) {
    Run(state, [](Field& f, const Vec3& p) {
        Vec3 dir;
        float dist;
        // One collider serves as both shapes, told apart by the poses given. The 30 degree yaw
        // keeps the two boxes from being axis-aligned to each other.
        benchmark::DoNotOptimize(PhysicsWorld::ComputePenetration(*f.probeBox, p, Quat(1, 0, 0, 0),
                                                                  *f.probeBox, p + Vec3(0.6f, 0.2f, 0),
                                                                  Math::Euler({0, 30, 0}), dir, dist));
    });
}

void BM_SphereValidateMovement(benchmark::State& state) {
    Run(state, [](Field& f, const Vec3& p) {
        // A fresh copy for each query: probes are const, and every lap over them must start from
        // the same places.
        Vec3 position = p;
        benchmark::DoNotOptimize(NimbEngines::Physics::SphereValidateMovement(
            position, Quat(1, 0, 0, 0), {0.1f, 0, 1}, *f.sphere, obstacles, TriggerPolicy::UseGlobal, 0));
    });
}

void BM_CapsuleValidateMovement(benchmark::State& state) {
    Run(state, [](Field& f, const Vec3& p) {
        // The capsule's centre is one unit above the position, so taking one off puts the centre
        // on the probe: 1 - 1 + 1 = 1.
        Vec3 position = p - Vec3(0, 1, 0);
        benchmark::DoNotOptimize(NimbEngines::Physics::CapsuleValidateMovement(
            position, Quat(1, 0, 0, 0), {0.1f, 0, 1}, *f.capsule, obstacles, TriggerPolicy::UseGlobal, 0));
    });
}

// One fixed step of the world with the static field and a few bodies drifting beside it (awake,
// touching nothing, the same work at every density): the statics must cost nothing per step.
void BM_WorldStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 8; ++i) {
        GameObject& go = GameObject::Create("Body");
        // Bodies stand at x = 40 to 54. Boxes have centres within 10 of the middle and sides of at
        // most 2, so they end well short of 40.
        go.GetTransform().SetPosition({40 + static_cast<float>(i) * 2, 1, 0});
        go.AddComponent<BoxCollider>();
        auto& body = go.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        // With gravity off, the bodies keep their height and move 0.04 along z per step of 0.02 s,
        // which stays clear of the field.
        body.SetVelocity({0, 0, 2});
    }
    // Ten untimed steps first. The world is stepped directly here and in the loop, so no other
    // engine work enters the figures.
    for (int i = 0; i < 10; ++i) field.world->Step(0.02f);
    std::size_t allocations = 0, steps = 0;
    for (auto _ : state) {
        allocations += Bench::AllocationsDuring([&] { field.world->Step(0.02f); });
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["boxes"] = static_cast<double>(state.range(0));
}

// Many colliders at one spot (a crowd, a pool, a spawn point): `state.range(0)` spheres, boxes and
// capsules stacked at the origin. Each cost must grow linearly with the colliders involved.
struct Stack {
    // Owns the world and whatever Fill adds. The constructor leaves the world empty, so that
    // BM_StackedCreate can time the filling apart from the engine start.
    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;

    Stack() {
        EngineConfig c;
        c.volatilePrefs = true;
        c.dataPath = std::filesystem::temp_directory_path().string();
        c.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        engine = std::make_unique<Engine>(c);
        world = &engine->Get<PhysicsWorld>();
    }
    // Without `spread` all colliders stay at the origin. With it they form a grid 100 wide at a
    // spacing of 3, so i = 250 goes to x 150, z 6, and neighbours are separate.
    void Fill(int count, bool spread) {
        for (int i = 0; i < count; ++i) {
            GameObject& go = GameObject::Create("Stacked");
            go.SetLayer(3);
            if (spread)
                go.GetTransform().SetPosition(
                    {static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
            // The shapes take turns, so any count is mixed nearly evenly: 400 gives 134 spheres,
            // 133 boxes and 133 capsules.
            switch (i % 3) {
            case 0:
                go.AddComponent<SphereCollider>();
                break;
            case 1:
                go.AddComponent<BoxCollider>();
                break;
            default:
                go.AddComponent<CapsuleCollider>();
                break;
            }
        }
    }
};

// Times only the filling and the sync that follows. Building the engine and tearing it down happen
// with the clock paused, and the reset ends one engine before the next pass builds another.
void BM_StackedCreate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>();
        state.ResumeTiming();
        stack->Fill(static_cast<int>(state.range(0)), state.range(1) != 0);
        // Inside the timed part on purpose: the cost of bringing the new colliders' transforms to
        // the world belongs to creating them.
        stack->world->SyncTransforms();
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

void BM_StackedSphereCastAll(benchmark::State& state) {
    Stack stack;
    stack.Fill(static_cast<int>(state.range(0)), false);
    // The stack is filled and a few frames are run before timing, so the loop sees a world that no
    // longer changes.
    stack.engine->RunFrames(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stack.world->SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 10, obstacles).size());
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

void BM_StackedCapsuleCastBuffer(benchmark::State& state) {
    Stack stack;
    stack.Fill(static_cast<int>(state.range(0)), false);
    stack.engine->RunFrames(3);
    // Sixteen slots against 400 or 4,000 colliders at one spot: this measures a query with far
    // more candidates than room for hits, unlike SphereCastAll above, which returns its own result
    // list.
    std::array<RaycastHit, 16> hits;
    for (auto _ : state)
        benchmark::DoNotOptimize(stack.world->CapsuleCastNonAlloc({0, -0.2f, 0}, {0, 0.2f, 0}, 0.3f,
                                                                  {0, 0, 1}, hits, 100, obstacles));
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

void BM_StackedRaycast(benchmark::State& state) {
    Stack stack;
    stack.Fill(static_cast<int>(state.range(0)), false);
    stack.engine->RunFrames(3);
    RaycastHit hit;
    // No length or mask is given, so the defaults of Raycast apply, unlike the other stacked
    // queries, which pass the obstacles mask.
    for (auto _ : state) benchmark::DoNotOptimize(stack.world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

void BM_StackedOverlapAll(benchmark::State& state) {
    Stack stack;
    stack.Fill(static_cast<int>(state.range(0)), false);
    stack.engine->RunFrames(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(stack.world->OverlapSphere({0, 0, 0}, 0.2f, obstacles).size());
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

// The second count is ten times the first, so a query with linear cost should take about ten times
// as long.
#define STACK_BENCH(fn) BENCHMARK(fn)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond)
STACK_BENCH(BM_StackedSphereCastAll);
STACK_BENCH(BM_StackedCapsuleCastBuffer);
STACK_BENCH(BM_StackedRaycast);
STACK_BENCH(BM_StackedOverlapAll);
// The arguments are the collider count and the spread flag. The first two lines compare 1,000 with
// 8,000 at one spot; the last two differ only in placement, which separates the cost of stacking
// from that of sheer number. Iterations are fixed, as each pass also builds an engine off the
// clock.
BENCHMARK(BM_StackedCreate)
    ->Args({1000, 0})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Each benchmark runs three times per box count and only the aggregates, such as mean and
// deviation, are printed. The count given here reaches the field through `state.range(0)`, so a
// function registered this way must read it from there.
#define PHYSICS_BENCH(fn)                                                                                    \
    BENCHMARK(fn)->Arg(1000)->Arg(10000)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(                  \
        benchmark::kNanosecond)
PHYSICS_BENCH(BM_Raycast);
PHYSICS_BENCH(BM_SphereCast);
PHYSICS_BENCH(BM_CapsuleCast);
PHYSICS_BENCH(BM_OverlapSphere);
PHYSICS_BENCH(BM_Penetration);
PHYSICS_BENCH(BM_PenetrationBoxBox);
PHYSICS_BENCH(BM_SphereValidateMovement);
PHYSICS_BENCH(BM_CapsuleValidateMovement);
PHYSICS_BENCH(BM_WorldStep);

} // namespace

BENCHMARK_MAIN();
