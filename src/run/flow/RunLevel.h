#pragma once

#include <functional>

#include "run/flow/LevelSceneBase.h"

namespace Platform {
class GameObject;
class Spline;
} // namespace Platform
namespace BrelkTools::CameraManager {
class ManagedCamera;
}
namespace Gravik::Games {
class PlayerController;
}
namespace Gravik::Cameras {
class PlayerFollowCamera;
}

namespace Gravik::Levels {

/// The level as the objects it holds see it: its track, the crowd's controller and camera, the
/// death camera, the end of the run. The game's level scene implements it; the crowd, its camera
/// and the opponents reach the level that holds them through it, so that they need not know the
/// level scene's own type (which sits above them and uses them).
class RunLevel {
public:
    using HoldingFinder = RunLevel* (*)(const Platform::GameObject& object);
    using RunningFinder = RunLevel* (*)();

    /// The level whose tree holds `object`, else the running one; null when there is none or no
    /// level scene type has said how to find it.
    static RunLevel* Of(const Platform::GameObject& object) { return holding ? holding(object) : nullptr; }
    /// The running level (the one that woke last), null when there is none.
    static RunLevel* Running() { return running ? running() : nullptr; }
    /// Called once, at start-up, by the level scene type that implements this view.
    static void SetFinders(HoldingFinder holdingFinder, RunningFinder runningFinder) {
        holding = holdingFinder;
        running = runningFinder;
    }

    /// The level's scene component: its phase, its object and transform.
    virtual LevelSceneBase& Scene() = 0;
    /// `level`'s scene component, null for no level.
    static LevelSceneBase* SceneOf(RunLevel* level) { return level ? &level->Scene() : nullptr; }
    virtual Platform::Spline* Spline() const = 0;
    virtual float SplineWidth() const = 0;
    virtual Games::PlayerController* PlayerController() const = 0;
    virtual Cameras::PlayerFollowCamera* PlayerFollowCamera() const = 0;
    virtual BrelkTools::CameraManager::ManagedCamera* DeathCamera() const = 0;
    /// Stores `value` and goes to End; only from Play or Outro, else one warning and nothing.
    virtual void GoToEnd(LevelSceneBase::EndTypes value) = 0;
    /// `callback` runs once, when the level's crowd has come `at` along the track. False, and
    /// nothing kept, when the level has no crowd.
    virtual bool SubscribeProgressionEvent(float at, std::function<void()> callback) = 0;
    /// Adds `value` to the crowd's score; nothing when the level has no crowd.
    virtual void EarnScore(int value) = 0;

protected:
    ~RunLevel() = default;

private:
    static inline HoldingFinder holding = nullptr;
    static inline RunningFinder running = nullptr;
};

} // namespace Gravik::Levels
