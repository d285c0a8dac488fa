// The play step and frame at phone scale, headless: a level made in code (a long straight track,
// the crowd's head, a main camera behind it, obstacle boxes beside the track) filled from the
// shipped prefabs: crowd members that run the trail and shoot while the finger is down, the
// shipped bullet (with its child look), opponents that wake when the camera sees them and walk
// into the crowd. Sizes are members / live bullets / opponents / statics; the members shoot every
// 0.96 s instead of 0.25 s so that about 2.5 bullets per member are in flight, and join one a frame
// so that their volleys fall in different steps. Dead opponents are
// switched off a second after they fall and replaced by reserve ones ahead (outside the measured
// frames). Prints per size the median and 99th percentile of the fixed step (from the end of the
// frame's input to the end of its physics step) and of the whole frame, per member and per
// bullet, allocations per step and per frame, and the ratio of ten times the statics. Frames are
// worked out as the headless application does (only what can change the outcome) unless the
// argument "full" asks for everything a window works out, drawing aside; a number sets the frames
// measured per size (600).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/TouchInputHandler.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rig/Camera.h"
#include "platform/spline/Spline.h"
#include "run/combat/BulletDefault.h"
#include "run/combat/BulletManager.h"
#include "run/combat/Opponent.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerPowerShoot.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelSceneDefault.h"
#include "support/AllocationCounter.h"

using namespace Platform;
using Clock = std::chrono::steady_clock;
using Gravik::Opponents::Opponent;

namespace {

constexpr float frameDelta = 1.0f / 60.0f;
constexpr int obstacleLayer = 8;

struct Size {
    int members;
    int bullets; ///< aimed at: the shooting rate is set from it
    int opponents;
    int statics;
};

struct Figures {
    double stepMedianUs = 0, stepP99Us = 0, frameMedianUs = 0, frameP99Us = 0;
    double stepAllocations = 0, frameAllocations = 0;
    std::size_t stepAllocationsInAll = 0, frameAllocationsInAll = 0;
    double liveBullets = 0, liveOpponents = 0, movingOpponents = 0;
    int steps = 0, frames = 0;
    double broughtInPerStep = 0; ///< reserve opponents brought in for the fallen and the passed
    int crowdAtEnd = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

class Scenario {
public:
    Scenario(const Size& s, bool outcomeOnly) : size(s), rng(7) {
        EngineConfig c;
        c.outcomeOnly = outcomeOnly;
        c.volatilePrefs = true;
        c.dataPath = std::filesystem::temp_directory_path().string();
        c.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        c.seed = 1;
        engine = std::make_unique<Engine>(c);
        StartupHooks::RunAll(*engine);
        Build();
    }

    // Runs until every member has its place on the trail, with the finger down, then measures.
    Figures Measure(int frames) {
        const float spread = static_cast<float>(size.members) * controller->DistanceBetweenPlayer() + 40;
        while (controller->OnSplineDistance() < spread || controller->PlayerVisualCount() < size.members)
            Frame();
        fighting = true;
        for (int i = 0; i < 180; ++i) Frame();
        const std::size_t usedBefore = nextReserve;
        Figures f;
        std::vector<double> stepUs, frameUs;
        std::size_t stepAllocations = 0, frameAllocations = 0;
        double bullets = 0, live = 0, moving = 0;
        for (int i = 0; i < frames; ++i) {
            stepsInFrame = 0;
            const std::size_t a0 = Bench::Allocations();
            const auto t0 = Clock::now();
            engine->Frame(frameDelta);
            const auto t1 = Clock::now();
            frameAllocations += Bench::Allocations() - a0;
            frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (stepsInFrame == 1) {
                stepUs.push_back(std::chrono::duration<double, std::micro>(stepEnd - stepStart).count());
                stepAllocations += stepEndAllocations - stepStartAllocations;
            }
            bullets += static_cast<double>(bulletManager->Bullets().size());
            for (const Opponent* o : liveOpponents) {
                if (o->State() != Opponent::States::Dead) ++live;
                if (o->State() == Opponent::States::Moving) ++moving;
            }
            Refill();
        }
        f.broughtInPerStep = static_cast<double>(nextReserve - usedBefore) / stepUs.size();
        f.crowdAtEnd = controller->PlayerVisualCount();
        f.steps = static_cast<int>(stepUs.size());
        f.frames = frames;
        f.stepMedianUs = Percentile(stepUs, 0.5);
        f.stepP99Us = Percentile(stepUs, 0.99);
        f.frameMedianUs = Percentile(frameUs, 0.5);
        f.frameP99Us = Percentile(frameUs, 0.99);
        f.stepAllocations = f.steps ? static_cast<double>(stepAllocations) / f.steps : 0;
        f.frameAllocations = static_cast<double>(frameAllocations) / frames;
        f.stepAllocationsInAll = stepAllocations;
        f.frameAllocationsInAll = frameAllocations;
        f.liveBullets = bullets / frames;
        f.liveOpponents = live / frames;
        f.movingOpponents = moving / frames;
        return f;
    }

private:
    void Build() {
        GameObject& engineObject = GameObject::Create("NimbEngine");
        engineObject.AddComponent<NimbEngines::NimbEngine>().setting =
            Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        GameObject& input = GameObject::Create("TouchInput");
        input.AddComponent<BrelkTools::TouchInput::TouchInputHandler>().SetActive(true);

        GameObject& levelObject = GameObject::Create("Level");
        auto& level = levelObject.AddComponent<Gravik::Levels::LevelSceneDefault>();
        levelTransform = &levelObject.GetTransform();
        GameObject& trackObject = GameObject::Create("Track", levelTransform);
        auto& track = trackObject.AddComponent<Spline>();
        for (int i = 0; i <= 40; ++i) track.AppendPoint(Vec3(0, 0, 50.0f * static_cast<float>(i)));

        AssetDatabase& assets = engine->Assets();
        GameObject* memberPrefab = assets.LoadPrefab("prefabs/CrowdMember.prefab.json");
        GameObject* bulletPrefab = assets.LoadPrefab("prefabs/Bullet.prefab.json");
        opponentPrefab = assets.LoadPrefab("prefabs/Opponent.prefab.json");
        if (!memberPrefab || !bulletPrefab || !opponentPrefab) {
            std::fprintf(stderr, "bench_crowd: a shipped prefab does not load\n");
            std::exit(2);
        }
        // The shipped power, shooting less often (see the top of the file).
        auto* member = memberPrefab->GetComponent<Gravik::Games::PlayerVisual>();
        auto* shipped = member->playerPowerShoot.Get();
        auto& power = static_cast<Gravik::Games::PlayerPowers::PlayerPowerShoot&>(assets.Add(
            "bench/CrowdPower.json", std::make_unique<Gravik::Games::PlayerPowers::PlayerPowerShoot>()));
        power.shootPositions = shipped->ShootPositions();
        power.bulletType = shipped->BulletType();
        auto* bulletTemplate = bulletPrefab->GetComponent<Gravik::Bullets::BulletDefault>();
        const float flight = bulletTemplate->DeathDistance() / bulletTemplate->Speed();
        power.shootEvery = flight * static_cast<float>(size.members) / static_cast<float>(size.bullets);
        member->playerPowerShoot = &power;

        bulletManager = &GameObject::Create("BulletManager").AddComponent<Gravik::Bullets::BulletManager>();
        bulletManager->AddBulletData("Default", *bulletTemplate, size.bullets * 2);

        GameObject& head = GameObject::Create("Player", levelTransform);
        head.GetTransform().SetPosition({0, 0, 0});
        auto& sphere = head.AddComponent<SphereCollider>();
        controller = &head.AddComponent<Gravik::Games::PlayerController>();
        controller->sphereCollider = &sphere;
        controller->collisionLayerMask = LayerMask::Layer(obstacleLayer);
        controller->defaultPlayerVisual = member;
        level.spline = &track;
        level.playerController = controller;

        GameObject& cameraObject = GameObject::Create("Main Camera", &head.GetTransform());
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0, 10, -12});
        cameraObject.GetTransform().SetLocalRotation(
            Math::LookRotation(glm::normalize(Vec3(0, -10, 27)), Axis::up));
        cameraObject.AddComponent<Camera>();

        // Statics beside the track, over the stretch the run covers.
        const float reach = static_cast<float>(size.members) + 400;
        for (int i = 0; i < size.statics; ++i) {
            GameObject& box = GameObject::Create("Obstacle", levelTransform);
            box.SetLayer(obstacleLayer);
            const float side = rng.Range(7.0f, 40.0f) * (rng.Range(0, 2) == 0 ? -1.0f : 1.0f);
            box.GetTransform().SetPosition({side, rng.Range(0.0f, 2.0f), rng.Range(-20.0f, reach)});
            box.GetTransform().SetRotation(Math::Euler({0, rng.Range(0.0f, 360.0f), 0}));
            box.AddComponent<BoxCollider>().SetSize(
                {rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
        }
        // The reserve of opponents: made, woken (their start runs, the head is past their place)
        // and switched off before the run, so bringing one in is an activation, as a giant's
        // release is.
        for (int i = 0; i < reserveSize; ++i) {
            GameObject& o = Instantiate(*opponentPrefab, levelTransform, Vec3(0, 0, -1000));
            reserve.push_back(o.GetComponent<Opponent>());
        }

        stepStartHook = engine->AddHook(EngineStage::Input, 1 << 30, [this] {
            stepStart = Clock::now();
            stepStartAllocations = Bench::Allocations();
        });
        stepEndHook = engine->AddHook(EngineStage::FixedStep, 1 << 30, [this] {
            stepEnd = Clock::now();
            stepEndAllocations = Bench::Allocations();
            ++stepsInFrame;
        });

        engine->RunFrames(3, frameDelta);
        for (Opponent* o : reserve) o->GetGameObject().SetActive(false);
        Finger(TouchPhase::Began);
    }

    void Finger(TouchPhase phase) {
        engine->Get<InputSystem>().FeedFinger(0, phase, static_cast<float>(Screen::Width()) * 0.5f, 600);
    }

    void Frame() {
        stepsInFrame = 0;
        engine->Frame(frameDelta);
        Refill();
    }

    // Keeps the opponents at their number once the crowd has spread: the fallen leave a second
    // later, those the head has passed at once, and reserve ones come in ahead of the head, in
    // line with the crowd.
    void Refill() {
        Finger(TouchPhase::Stationary);
        // Members join one a frame while the crowd spreads, so they shoot out of step, as members
        // rescued one after another do.
        if (controller->PlayerVisualCount() < size.members) controller->AddPlayer();
        if (!fighting) return;
        const float headZ = controller->GetTransform().Position().z;
        for (std::size_t i = 0; i < liveOpponents.size(); ++i) {
            Opponent* o = liveOpponents[i];
            if (o->State() == Opponent::States::Dead) {
                fallen.push_back({o, 60});
                liveOpponents[i] = nullptr;
            } else if (o->GetTransform().Position().z < headZ - 5) {
                o->GetGameObject().SetActive(false);
                liveOpponents[i] = nullptr;
            }
        }
        std::erase(liveOpponents, nullptr);
        for (auto& f : fallen)
            if (--f.frames == 0) f.opponent->GetGameObject().SetActive(false);
        std::erase_if(fallen, [](const Fallen& f) { return f.frames <= 0; });
        while (static_cast<int>(liveOpponents.size()) < size.opponents && nextReserve < reserve.size()) {
            Opponent* o = reserve[nextReserve++];
            o->GetTransform().SetPosition({rng.Range(-1.5f, 1.5f), 0, headZ + rng.Range(40.0f, 90.0f)});
            o->GetGameObject().SetActive(true);
            liveOpponents.push_back(o);
        }
    }

    struct Fallen {
        Opponent* opponent;
        int frames;
    };
    static constexpr int reserveSize = 5000;
    Size size;
    RandomGenerator rng;
    std::unique_ptr<Engine> engine;
    Transform* levelTransform = nullptr;
    GameObject* opponentPrefab = nullptr;
    Gravik::Bullets::BulletManager* bulletManager = nullptr;
    Gravik::Games::PlayerController* controller = nullptr;
    std::vector<Opponent*> reserve, liveOpponents;
    std::vector<Fallen> fallen;
    std::size_t nextReserve = 0;
    bool fighting = false;
    HookHandle stepStartHook, stepEndHook;
    Clock::time_point stepStart, stepEnd;
    std::size_t stepStartAllocations = 0, stepEndAllocations = 0;
    int stepsInFrame = 0;
};

} // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Error);
    // "full": the frame works out everything a window would (every renderer culled, characters
    // posed) instead of only what can change the outcome, as the headless application does.
    bool full = false;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "full")
            full = true;
        else
            frames = std::max(60, std::atoi(argv[i]));
    }
    std::printf("%s\n", full ? "frames as a window works them out, without drawing"
                             : "frames as the headless application works them out");
    const Size sizes[] = {{100, 250, 50, 1000}, {400, 1000, 200, 1000}, {400, 1000, 200, 10000}};
    Figures results[3];
    for (int i = 0; i < 3; ++i) {
        const Size& s = sizes[i];
        Scenario scenario(s, !full);
        results[i] = scenario.Measure(frames);
        const Figures& f = results[i];
        std::printf("crowd %d, bullets %.0f, opponents %.0f (%.0f walking), statics %d: step median %.0f us "
                    "(%.2f us a member, %.2f us a bullet), p99 %.0f us (%.2fx median); frame median %.0f us, "
                    "p99 %.0f us; %.2f allocations per step, %.2f per frame (%zu in %d steps, %zu in %d "
                    "frames); %.2f "
                    "opponents brought in "
                    "per step, crowd %d at the end\n",
                    s.members, f.liveBullets, f.liveOpponents, f.movingOpponents, s.statics, f.stepMedianUs,
                    f.stepMedianUs / s.members, f.stepMedianUs / std::max(1.0, f.liveBullets), f.stepP99Us,
                    f.stepP99Us / f.stepMedianUs, f.frameMedianUs, f.frameP99Us, f.stepAllocations,
                    f.frameAllocations, f.stepAllocationsInAll, f.steps, f.frameAllocationsInAll, f.frames,
                    f.broughtInPerStep, f.crowdAtEnd);
    }
    std::printf("ten times the statics: step x%.2f, frame x%.2f\n",
                results[2].stepMedianUs / results[1].stepMedianUs,
                results[2].frameMedianUs / results[1].frameMedianUs);
    return 0;
}
