#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "input/TouchInputHandler.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"

namespace Testing {

/// A level built in code on the real engine: a track, the crowd's head with its sphere, obstacles
/// on their own layer, the physics engine's setting and touch input switched on. No screens: the
/// level goes from its intro to play on the frame after it loads.
class RunTest : public EngineTest {
protected:
    static constexpr int obstacleLayer = 8;

    /// A track through `points` (world positions) and a level on it; the head starts at the
    /// first point. Runs the first frames, so the level is in Play on return.
    void MakeLevel(std::initializer_list<Platform::Vec3> points, bool play = true) {
        Platform::StartupHooks::RunAll(GetEngine());
        Platform::GameObject& engineObject = Make("NimbEngine");
        engineObject.AddComponent<NimbEngines::NimbEngine>().setting =
            Platform::Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        Platform::GameObject& input = Make("TouchInput");
        input.AddComponent<BrelkTools::TouchInput::TouchInputHandler>().SetActive(true);

        Platform::GameObject& levelObject = Make("Level");
        level = &levelObject.AddComponent<Gravik::Levels::LevelSceneDefault>();
        Platform::GameObject& trackObject = Make("Track", &levelObject.GetTransform());
        track = &trackObject.AddComponent<Platform::Spline>();
        for (const Platform::Vec3& p : points) track->AppendPoint(p);

        Platform::GameObject& head = Make("Player", &levelObject.GetTransform());
        head.GetTransform().SetPosition(*points.begin());
        sphere = &head.AddComponent<Platform::SphereCollider>();
        controller = &head.AddComponent<Gravik::Games::PlayerController>();
        controller->sphereCollider = sphere;
        controller->collisionLayerMask = Platform::LayerMask::Layer(obstacleLayer);
        level->spline = track;
        level->playerController = controller;
        if (play) Step(3);
    }

    /// A box obstacle of `size` centred at `center`.
    Platform::BoxCollider& Obstacle(const Platform::Vec3& center, const Platform::Vec3& size) {
        Platform::GameObject& box = Make("Obstacle");
        box.SetLayer(obstacleLayer);
        box.GetTransform().SetPosition(center);
        Platform::BoxCollider& collider = box.AddComponent<Platform::BoxCollider>();
        collider.SetSize(size);
        return collider;
    }

    Platform::InputSystem& Input() { return GetEngine().Get<Platform::InputSystem>(); }
    void Finger(Platform::TouchPhase phase, float x, float y = 600) { Input().FeedFinger(0, phase, x, y); }
    static float ScreenWidth() { return static_cast<float>(Platform::Screen::Width()); }

    /// Runs `seconds` of game time in frames of `frame` seconds.
    void Run(float seconds, float frame = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / frame + 0.5f);
        Step(frames, frame);
    }

    Gravik::Levels::LevelSceneDefault* level = nullptr;
    Platform::Spline* track = nullptr;
    Platform::SphereCollider* sphere = nullptr;
    Gravik::Games::PlayerController* controller = nullptr;
};

} // namespace Testing
