// One physics step of play, headless: live bullets sweeping against the opponent layer, moving
// opponents, a track-sized field of static boxes. Prints the median step, the cost per bullet
// and per opponent at two sizes, and heap allocations per step after warm-up, with shots, hits
// and deaths happening in every measured step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Pool.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "run/combat/BulletDefault.h"
#include "run/combat/BulletManager.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/OpponentDefault.h"
#include "run/combat/OpponentManager.h"
#include "support/AllocationCounter.h"

using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

// Boxes and opponents are placed with x from -10 to 10, half the width to either side of zero;
// boxes cover z from 0 to 500.
constexpr float trackWidth = 20;
constexpr float trackLength = 500;
// The same 0.02 s drives the three start-up frames and each bullet step, 50 steps to a second of
// play.
constexpr float dt = 0.02f;
constexpr int opponentLayer = 4;
constexpr int interactableLayer = 5;
constexpr int obstacleLayer = 3;

// The load of one scenario. `members` only sets how many muzzles shots start from; `bullets` is
// the live count that every step is refilled to.
struct Size {
    int members;
    int bullets;
    int opponents;
    int boxes;
};

// Times are medians over the measured steps, so one slow step barely moves them; counts and
// allocations are means. `stepMs` is the median of the per-step sums and need not equal
// `bulletsMs` plus `opponentsMs`.
struct Timing {
    double stepMs = 0;    ///< median of the whole play step
    double bulletsMs = 0; ///< median of the bullets' part
    double opponentsMs = 0;
    double allocationsPerStep = 0;
    double shotsPerStep = 0;
    double hitsPerStep = 0;
    double stepAllocations = 0;
    double refillAllocations = 0;
    double shotAllocations = 0;
};

// A play field kept at constant load: the constructor fills it, and `Step` replaces what died so
// that each measured step starts with the same number of bullets and opponents. Boxes, muzzles,
// opponents and shots all draw from one generator with a fixed seed, so an added or reordered draw
// shifts every later position.
class Scenario {
public:
    explicit Scenario(const Size& size) : size(size), rng(11) {
        EngineConfig c;
        c.volatilePrefs = true;
        c.dataPath = std::filesystem::temp_directory_path().string();
        c.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        engine = std::make_unique<Engine>(c);
        StartupHooks::RunAll(*engine);
        for (int i = 0; i < size.boxes; ++i) {
            GameObject& go = GameObject::Create("Box");
            go.SetLayer(obstacleLayer);
            // Braces evaluate their elements left to right, which fixes the order of the three
            // draws; plain function arguments would not.
            go.GetTransform().SetPosition({rng.Range(-trackWidth / 2, trackWidth / 2), rng.Range(0.0f, 2.0f),
                                           rng.Range(0.0f, trackLength)});
            go.GetTransform().SetRotation(Math::Euler({0, rng.Range(0.0f, 360.0f), 0}));
            go.AddComponent<BoxCollider>().SetSize(
                {rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
        }
        GameObject& bulletTemplate = GameObject::CreateInactive("Bullet");
        auto& bullet = bulletTemplate.AddComponent<Gravik::Bullets::BulletDefault>();
        bullet.SetDeathDistance(40);
        manager = &GameObject::Create("BulletManager").AddComponent<Gravik::Bullets::BulletManager>();
        // The count passed is 64 above the live target, 314 for 250 bullets, while `Step` stops
        // shooting at the target itself.
        manager->AddBulletData("Default", bullet, size.bullets + 64);
        opponentManager = Gravik::Opponents::OpponentManager::Instance();
        // Where the crowd's guns are: a block of the members' size behind the opponents.
        for (int i = 0; i < std::max(size.members, 1); ++i)
            muzzles.push_back({rng.Range(-8.0f, 8.0f), 1, rng.Range(0.0f, 12.0f)});
        // The live opponents, then a reserve that replaces the ones shot down (started, then
        // switched off, so bringing one in is an activation, as a giant's release is).
        for (int i = 0; i < size.opponents; ++i) live.push_back(&MakeOpponent(true));
        for (int i = 0; i < reserveSize; ++i) reserve.push_back(&MakeOpponent(false));
        // These frames must run while the reserve is still active; switching it off first would
        // leave the starting to the measured steps.
        engine->RunFrames(3, dt);
        for (auto* o : reserve) o->GetGameObject().SetActive(false);
        for (auto* o : live) o->OnBecameVisible();
    }

    // One play step: the bullets' and the opponents' physics-step work as the play phase's bus
    // runs it, then the refill of what died (shots and opponents brought in).
    void Step(double& bulletsMs, double& opponentsMs, int& shots, int& hits) {
        auto t0 = Clock::now();
        // The four counter readings split the step into back-to-back spans: play step, opponent
        // refill, shots. The clock covers only the first span, so refilling never enters the
        // times.
        std::size_t a0 = Bench::Allocations();
        manager->StepBullets(dt);
        auto t1 = Clock::now();
        opponentManager->OnPlayFixedUpdate();
        auto t2 = Clock::now();
        std::size_t a1 = Bench::Allocations();
        bulletsMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        opponentsMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        // Counts opponents found dead after the step, not bullet impacts: two bullets ending one
        // opponent make one hit.
        hits = 0;
        for (auto& o : live) {
            if (o->State() != Gravik::Opponents::Opponent::States::Dead) continue;
            ++hits;
            o->GetGameObject().SetActive(false);
            // `o` is a reference into `live`, so the replacement takes the dead one's slot and the
            // vector keeps its size.
            o = NextReserve();
        }
        std::size_t a2 = Bench::Allocations();
        shots = 0;
        // Tops up to the target: with 247 of 250 bullets left, three shots are fired. The loop
        // relies on each `Shoot` adding to `Bullets()`.
        while (static_cast<int>(manager->Bullets().size()) < size.bullets) {
            // Muzzles are used in turn, carrying on from the previous step. The constructor makes
            // at least one, so the modulo never divides by zero.
            const Vec3& m = muzzles[static_cast<std::size_t>(nextMuzzle++ % muzzles.size())];
            // With muzzles at z 0 to 12, shots start at z 0 to 52, some of them already among the
            // opponents placed at 20 to 70.
            manager->Shoot("Default", m + Vec3(0, 0, rng.Range(0.0f, 40.0f)));
            ++shots;
        }
        // Comes after both refills, so that it covers the opponents and bullets they placed. Its
        // allocations count towards the shots.
        engine->Get<PhysicsWorld>().SyncTransforms();
        std::size_t a3 = Bench::Allocations();
        stepAllocations += a1 - a0;
        refillAllocations += a2 - a1;
        shotAllocations += a3 - a2;
    }

    std::size_t stepAllocations = 0;   ///< in the bullets' and opponents' steps (hits and deaths)
    std::size_t refillAllocations = 0; ///< bringing opponents in for the dead ones
    std::size_t shotAllocations = 0;   ///< shots

    // `steps` must be at least 1, since the medians index into the samples and the means divide by
    // it.
    Timing Measure(int warmup, int steps) {
        double b = 0, o = 0;
        int s = 0, h = 0;
        for (int i = 0; i < warmup; ++i) Step(b, o, s, h);
        // Drops what the warm-up added, so the means below cover measured steps only.
        stepAllocations = refillAllocations = shotAllocations = 0;
        std::vector<double> total, bullets, opponents;
        std::size_t allocations = 0;
        long shotsSum = 0, hitsSum = 0;
        for (int i = 0; i < steps; ++i) {
            allocations += Bench::AllocationsDuring([&] { Step(b, o, s, h); });
            // The samples are stored outside the counted lambda, so the growth of these vectors is
            // not charged to the step.
            bullets.push_back(b);
            opponents.push_back(o);
            total.push_back(b + o);
            shotsSum += s;
            hitsSum += h;
        }
        Timing t;
        t.stepMs = Median(total);
        t.bulletsMs = Median(bullets);
        t.opponentsMs = Median(opponents);
        t.allocationsPerStep = static_cast<double>(allocations) / steps;
        t.shotsPerStep = static_cast<double>(shotsSum) / steps;
        t.hitsPerStep = static_cast<double>(hitsSum) / steps;
        t.stepAllocations = static_cast<double>(stepAllocations) / steps;
        t.refillAllocations = static_cast<double>(refillAllocations) / steps;
        t.shotAllocations = static_cast<double>(shotAllocations) / steps;
        return t;
    }

private:
    // Sorts its own copy, leaving the caller's samples in order. For an even count it takes the
    // upper middle value: index 200 of 400.
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    // Builds a parent with two children on separate layers, a box trigger and a contact sphere,
    // and links opponent and interactable to each other. The constructor calls it before running
    // any frame, so the links and the initial state are in place by then.
    Gravik::Opponents::OpponentDefault& MakeOpponent(bool inField) {
        GameObject& go = GameObject::Create("Opponent");
        go.GetTransform().SetPosition(FieldPoint());
        GameObject& trigger = GameObject::Create("Trigger", &go.GetTransform());
        trigger.SetLayer(opponentLayer);
        trigger.AddComponent<BoxCollider>().SetSize(Vec3(1, 2, 1));
        GameObject& contact = GameObject::Create("Contact", &go.GetTransform());
        contact.SetLayer(interactableLayer);
        contact.AddComponent<SphereCollider>().SetRadius(0.6f);
        auto& interactable = contact.AddComponent<Gravik::Interactables::InteractableOpponent>();
        interactable.SetTriggerInteractableGameObject(&contact);
        auto& o = go.AddComponent<Gravik::Opponents::OpponentDefault>();
        interactable.SetOpponent(&o);
        o.SetTriggerOpponentGameObject(&trigger);
        o.SetInteractableOpponent(&interactable);
        o.SetInitialState(Gravik::Opponents::Opponent::States::Moving);
        (void)inField;
        return o;
    }

    Vec3 FieldPoint() { return {rng.Range(-trackWidth / 2, trackWidth / 2), 0, rng.Range(20.0f, 70.0f)}; }

    Gravik::Opponents::OpponentDefault* NextReserve() {
        auto* o = reserve[static_cast<std::size_t>(nextReserve++ % reserve.size())];
        // Moved before it is activated, so it comes in at its new place rather than where it was
        // last.
        o->GetTransform().SetPosition(FieldPoint());
        o->GetGameObject().SetActive(true);
        o->OnBecameVisible();
        return o;
    }

    // Replacements are taken in order, and the index wraps after 6000. Over the 500 steps `main`
    // runs, that would take an average of 12 deaths a step.
    static constexpr int reserveSize = 6000;
    Size size;
    RandomGenerator rng;
    std::unique_ptr<Engine> engine;
    Gravik::Bullets::BulletManager* manager = nullptr;
    Gravik::Opponents::OpponentManager* opponentManager = nullptr;
    std::vector<Vec3> muzzles;
    std::vector<Gravik::Opponents::OpponentDefault*> live;
    std::vector<Gravik::Opponents::OpponentDefault*> reserve;
    std::size_t nextMuzzle = 0;
    std::size_t nextReserve = 0;
};

} // namespace

int main() {
    // Members, bullets and opponents grow fourfold while the boxes stay at 1000, so equal costs
    // per bullet at both sizes mean the cost grows linearly with the count.
    const Size sizes[] = {{100, 250, 50, 1000}, {400, 1000, 200, 1000}};
    Timing results[2];
    for (int i = 0; i < 2; ++i) {
        // Scoped to the loop body, so the first engine is destroyed before the second is built.
        Scenario scenario(sizes[i]);
        results[i] = scenario.Measure(100, 400);
        const Size& s = sizes[i];
        const Timing& t = results[i];
        // Milliseconds times 1000 over the count gives microseconds each: 0.5 ms for 250 bullets
        // is 2 us. The divisor is the target count, which the refill restores before each step.
        std::printf(
            "play step, %d bullets, %d opponents, %d boxes: median %.3f ms (bullets %.3f ms = %.2f us "
            "each, opponents %.3f ms = %.2f us each), %.2f allocations per step in all, %.1f shots and %.2f "
            "hits per step\n",
            s.bullets, s.opponents, s.boxes, t.stepMs, t.bulletsMs, t.bulletsMs * 1000 / s.bullets,
            t.opponentsMs, t.opponentsMs * 1000 / s.opponents, t.allocationsPerStep, t.shotsPerStep,
            t.hitsPerStep);
        std::printf(
            "  allocations per step: %.2f in the play step (flights, hits, deaths), %.2f in shots; the "
            "benchmark's own refill (activating a reserve opponent) %.2f\n",
            t.stepAllocations, t.shotAllocations, t.refillAllocations);
    }
    return 0;
}
