#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cameras/ManagedCamera.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/spline/Spline.h"
#include "run/flow/LevelSceneBase.h"
#include "run/flow/RunLevel.h"
#include "services/Analytics.h"

namespace NimbKit {
class TaskQueue;
}
namespace Gravik::Games {
class PlayerController;
}
namespace Gravik::Cameras {
class PlayerFollowCamera;
}

namespace Gravik::Levels {

/// The game's level scene: holds the track, its width, the crowd's controller, the cameras and
/// the level's analytics event, and fills the phases with the game's steps. End of Load: the
/// controller hidden. Intro: the controller set up, the camera to the run camera, the tutorial
/// and intro screens; the intro screen's continue starts Play. End of Play: live bullets returned.
/// End: results sent and logged, the Fail screen after a loss, then Unload. Unload: progress
/// saved after a win only, and the next level (or the same one after a loss) loaded behind the
/// loading curtain by the game module, whose queue outlives this level.
///
/// The phase moves are guarded: GoToOutro is accepted only from Play, GoToEnd only from Play or
/// Outro (one warning otherwise), so a level that ended as lost can never be ended as won.
///
/// At the start of End one line goes to the log:
///   "Level result: level N (NAME) RESULT, crowd C, killed K%, S s"
/// with N the player-facing level number (from 1), RESULT "Win" or "Lose", C the crowd size, K the
/// killed percent and S the seconds of play (game time from Play's start, two decimals).
class LevelSceneDefault final : public LevelSceneBaseOf<LevelSceneDefault>, public RunLevel {
    GRAVIK_OBJECT(LevelSceneDefault, LevelSceneBaseOf<LevelSceneDefault>)

public:
    LevelSceneDefault();
    ~LevelSceneDefault() override;

    LevelSceneBase& Scene() override { return *this; }
    Platform::Spline* Spline() const override { return spline.Get(); }
    float SplineStartDistance() const { return splineStartDistance; }
    float SplineEndDistance() const { return splineEndDistance; }
    float SplineWidth() const override { return splineWidth; }
    Games::PlayerController* PlayerController() const override;
    Cameras::PlayerFollowCamera* PlayerFollowCamera() const override;
    BrelkTools::CameraManager::ManagedCamera* DeathCamera() const override { return deathCamera.Get(); }
    bool SubscribeProgressionEvent(float at, std::function<void()> callback) override;
    void EarnScore(int value) override;
    /// The level's analytics event (made at the end of loading for the player's level number and
    /// the level data's analytics id); null before.
    BrelkTools::PlimoManager::Analytics::LevelEvent* LevelEvent() const;

    /// To Outro (the crowd reached the goal); only from Play, else one warning.
    void GoToOutro();
    /// Stores `value` and goes to End; only from Play or Outro, else one warning and nothing. A
    /// loss in Intro (the crowd killed before play) starts play and ends it lost at once.
    void GoToEnd(EndTypes value) override;

    /// round(100 × dead / total), halves to even; 0 without opponents.
    static int KilledPercent(int dead, int total);
    /// The killed percent of the opponents registered with the opponent manager now.
    int KilledPercent() const;
    /// Seconds of play so far (frozen at the end of Play); 0 before Play.
    float PlaySeconds() const;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("spline", spline);
        v("splineStartDistance", splineStartDistance);
        v("splineEndDistance", splineEndDistance);
        v("splineWidth", splineWidth);
        v("playerController", playerController);
        v("playerFollowCamera", playerFollowCamera);
        v("deathCamera", deathCamera);
        v("nextLevelTransform", nextLevelTransform);
        v("playableDirectorTransition", playableDirectorTransition);
        v("transitionDuration", transitionDuration);
        v("waitBeforeDestroy", waitBeforeDestroy);
        v("transitionCamera", transitionCamera);
        v("gameObjectToHides", gameObjectToHides);
    }

    Platform::Ref<Platform::Spline> spline;
    float splineStartDistance = 0;
    float splineEndDistance = 0;
    float splineWidth = 20;
    Platform::Ref<Games::PlayerController> playerController;
    Platform::Ref<Cameras::PlayerFollowCamera> playerFollowCamera;
    Platform::Ref<BrelkTools::CameraManager::ManagedCamera> deathCamera;
    Platform::Ref<Platform::Transform> nextLevelTransform;
    Platform::Ref<Platform::TimelinePlayer> playableDirectorTransition;
    float transitionDuration = 2;
    float waitBeforeDestroy = 1;
    Platform::Ref<BrelkTools::CameraManager::ManagedCamera> transitionCamera;
    std::vector<Platform::Ref<Platform::GameObject>> gameObjectToHides;

protected:
    void OnLoadEnd() override;
    void OnIntroStart() override;
    void OnIntroUpdate() override;
    void OnPlayStart() override;
    void OnPlayEnd() override;
    void OnEndStart() override;
    void OnUnloadStart() override;

private:
    void ShowIntroScreens();
    // The intro screen's continue: hides it and starts Play (once, from Intro only).
    void ContinueIntro();
    void LogResult() const;

    std::unique_ptr<NimbKit::TaskQueue> introQueue;
    std::unique_ptr<NimbKit::TaskQueue> endQueue;
    std::unique_ptr<NimbKit::TaskQueue> transitionQueue;
    /// The in-place hand-over to the next level (won, with the level transition on).
    void StartLevelTransition();
    /// The next level is loaded with this one still standing; when it fails, the curtain way.
    void LoadBehindCurtain();
    // Set when the scene has no intro screen to wait on: play starts on the next intro frame.
    bool playWithoutIntroScreen = false;
    // The analytics event is kept by the analytics cache; the level keeps its key.
    bool levelEventCreated = false;
    int levelEventNumber = 0;
    std::string levelEventId;
    double playStartTime = -1;
    double playEndTime = -1;
};

} // namespace Gravik::Levels
