/*
 * Takes a level from the end of its loading to the hand-over to the next one. Each phase change
 * leads into a hook here: the hooks wake the crowd, time the play, report the result and choose
 * how the next level comes in. Steps that take time run in three task queues, for the intro, the
 * end and the transition, and tasks that need the level reach it through a Ref they check first,
 * since it may be gone by then. The end type must be stored before End begins, and a win must
 * raise the player's level before the next level is loaded.
 */
#include "run/level/LevelSceneDefault.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "cameras/CameraManager.h"
#include "core/TaskQueue.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/LevelDataBase.h"
#include "game/LevelDataScene.h"
#include "game/PlayerProgress.h"
#include "game/Setting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "run/combat/BulletManager.h"
#include "run/combat/OpponentManager.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/flow/GravikGameModule.h"
#include "services/Analytics.h"
#include "services/GameSounds.h"
#include "services/RewardedSkipLevel.h"
#include "ui/InGame.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelSceneDefault)

namespace {
// The crowd, its camera and the opponents find the level that holds them through RunLevel.
const bool runLevelFound =
    (RunLevel::SetFinders(
         [](const Platform::GameObject& object) -> RunLevel* { return LevelSceneDefault::Holding(object); },
         []() -> RunLevel* { return LevelSceneDefault::Instance(); }),
     true);
} // namespace

using BrelkTools::CameraManager::CameraManager;
using BrelkTools::Menus::Menu;
using BrelkTools::Menus::MenuManager;
using NimbGame::Games::Game;
using NimbKit::TaskQueue;
using NimbKit::Tasks::TaskCondition;
using Platform::Log;

// Constructor and destructor are defined here because the header only forward-declares TaskQueue,
// and the unique_ptr members need the complete type to destroy their queues.
LevelSceneDefault::LevelSceneDefault() = default;

LevelSceneDefault::~LevelSceneDefault() = default;

Games::PlayerController* LevelSceneDefault::PlayerController() const {
    return playerController.Get();
}

Cameras::PlayerFollowCamera* LevelSceneDefault::PlayerFollowCamera() const {
    return playerFollowCamera.Get();
}

// Returns false and drops the callback when there is no controller to hold it, so the caller can
// tell that the event will not come.
bool LevelSceneDefault::SubscribeProgressionEvent(float at, std::function<void()> callback) {
    Games::PlayerController* controller = PlayerController();
    if (!controller) return false;
    controller->SubscribeProgressionEvent(at, std::move(callback));
    return true;
}

// Without a controller the points are dropped, since the controller keeps the score.
void LevelSceneDefault::EarnScore(int value) {
    if (Games::PlayerController* controller = PlayerController()) controller->EarnScore(value);
}

// The win sound belongs to this step and not to End: OnEndStart plays a sound for a loss only.
void LevelSceneDefault::GoToOutro() {
    if (State() != States::Play) {
        Log::Warning("Level {}: the outro starts only from Play (now {})", GetGameObject().Name(),
                     Platform::EnumToString(State()));
        return;
    }
    SetState(States::Outro);
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Win);
}

void LevelSceneDefault::GoToEnd(EndTypes value) {
    States now = State();
    if (now == States::Intro && value == EndTypes::Lose) {
        // The crowd can die before play starts (opponents on the start line): play starts and
        // ends at once, so the level ends as lost the way every listener knows.
        if (introQueue) introQueue->Destroy();
        ContinueIntro();
        // ContinueIntro has moved the level on, so the state is read again; the check below would
        // otherwise still see Intro and refuse the loss.
        now = State();
    }
    if (now != States::Play && now != States::Outro) {
        Log::Warning("Level {}: the level ends only from Play or Outro (now {}); {} ignored",
                     GetGameObject().Name(), Platform::EnumToString(now), Platform::EnumToString(value));
        return;
    }
    // The type is stored before the state changes because OnEndStart and OnUnloadStart branch on
    // EndType().
    SetEndType(value);
    SetState(States::End);
}

int LevelSceneDefault::KilledPercent(int dead, int total) {
    // Guards the division for a level without opponents. The 100.0f keeps the sum in floats: 2
    // dead of 3 gives 66.67 and so 67, and 5 of 8 gives 62.5, which rounds to the even 62.
    if (total <= 0) return 0;
    return Platform::Math::RoundToInt(100.0f * static_cast<float>(dead) / static_cast<float>(total));
}

// Counts at the moment of the call, so the value changes during play; no live manager counts as
// nothing killed.
int LevelSceneDefault::KilledPercent() const {
    Opponents::OpponentManager* opponents = Opponents::OpponentManager::LiveInstance();
    return opponents ? KilledPercent(opponents->CountDead(), opponents->Count()) : 0;
}

BrelkTools::PlimoManager::Analytics::LevelEvent* LevelSceneDefault::LevelEvent() const {
    // Before OnLoadEnd has set the key, a lookup would ask the cache for level 0 with an empty id.
    if (!levelEventCreated) return nullptr;
    return &BrelkTools::PlimoManager::Analytics::GetLevel(levelEventNumber, levelEventId);
}

// Both times use -1 for not set. With a start at 12.5 the result follows the clock until OnPlayEnd
// stores an end: an end at 40.0 fixes it at 27.5.
float LevelSceneDefault::PlaySeconds() const {
    if (playStartTime < 0) return 0;
    double end = playEndTime >= 0 ? playEndTime : Platform::Time::Now();
    return static_cast<float>(end - playStartTime);
}

void LevelSceneDefault::OnLoadEnd() {
    Base::OnLoadEnd();
    // The controller stays inactive until OnIntroStart wakes and initializes it.
    if (Games::PlayerController* controller = PlayerController())
        controller->GetGameObject().SetActive(false);
    Game* game = Game::Instance();
    // The number is taken once here. OnUnloadStart raises the player's level after a win, and a
    // key read later would then point to another level's event.
    levelEventNumber = game ? game->GetPlayerProgress().Level() : 0;
    levelEventId.clear();
    // Level data of another type leaves the id empty, and the event is then keyed by the number
    // alone.
    if (auto* data = dynamic_cast<Gravik::Levels::LevelDataBase*>(GetLevelData()))
        levelEventId = data->AnalyticsId();
    // The flag has to be set before the call below, because LevelEvent() returns null without it.
    // The call is made for its effect: it creates the event in the cache.
    levelEventCreated = true;
    (void)LevelEvent();
}

void LevelSceneDefault::OnIntroStart() {
    Base::OnIntroStart();
    Games::PlayerController* controller = PlayerController();
    if (controller) {
        // Undoes the hiding done in OnLoadEnd, before the controller is initialized.
        controller->GetGameObject().SetActive(true);
        controller->Initialize();
    } else {
        Log::Error("Level {}: no player controller; nothing will run", GetGameObject().Name());
    }
    Cameras::PlayerFollowCamera* camera = PlayerFollowCamera();
    if (camera) camera->UpdateTargets();
    if (MenuManager* menus = Platform::FindObjectOfType<MenuManager>())
        if (::Menus::InGame* inGame = menus->MenuList().InGame()) {
            // The screen keeps these two sources and may ask them after the level is gone, so they
            // hold Refs and answer 0 when the object no longer exists.
            Platform::Ref<Games::PlayerController> source = controller;
            inGame->SetScoreSource([source] { return source ? source->Score() : 0; });
            Platform::Ref<LevelSceneDefault> level(this);
            // Progress is the crowd's distance over the whole track length: 30 on a track of 120
            // gives 0.25. A missing or zero-length track gives 0 instead of a division by zero.
            inGame->SetProgressSource([source, level]() -> float {
                Platform::Spline* track = level ? level->Spline() : nullptr;
                const float length = track ? track->Length() : 0.0f;
                return source && length > 0 ? source->OnSplineDistance() / length : 0.0f;
            });
        }

    // A queue left from an earlier intro is stopped before it is replaced, so two intros cannot
    // run side by side.
    if (introQueue) introQueue->Destroy();
    introQueue = std::make_unique<TaskQueue>();
    Platform::Ref<LevelSceneDefault> self(this);
    // The queue stays on this step until done is called, so each path through it must either call
    // done or hand it to the camera transition.
    introQueue->AddTaskCondition([self](TaskCondition& task) {
        auto done = task.Condition();
        LevelSceneDefault* level = self.Get();
        Cameras::PlayerFollowCamera* follow = level ? level->PlayerFollowCamera() : nullptr;
        auto* manager = Platform::FindObjectOfType<CameraManager>();
        // A transition to the current camera reports nothing: the intro goes on at once then.
        if (!follow || !manager || manager->CurrentManagedCamera() == follow) {
            done();
            return;
        }
        follow->Transition(IntroCameraTransitionDuration(), done);
    });
    // Runs after the camera step, so the screens appear once the run camera has taken over.
    introQueue->AddTask([self] {
        if (LevelSceneDefault* level = self.Get()) level->ShowIntroScreens();
    });
    introQueue->Start();
}

// Shows the tutorial and then the intro screen. The intro screen is the one that matters for the
// flow: its continue callback starts play, while the tutorial may be missing without effect.
void LevelSceneDefault::ShowIntroScreens() {
    MenuManager* menus = Platform::FindObjectOfType<MenuManager>();
    Menu* tuto = menus ? menus->MenuList().Tuto() : nullptr;
    ::Menus::IntroSimple* intro = menus ? menus->MenuList().IntroSimple() : nullptr;
    if (tuto) tuto->Show(nullptr, false);
    if (!intro) {
        Log::Warning("Level {}: no intro screen; play starts on the next frame", GetGameObject().Name());
        // Play is not started from inside the queue's task; OnIntroUpdate picks up the flag and
        // does it.
        playWithoutIntroScreen = true;
        return;
    }
    Platform::Ref<LevelSceneDefault> self(this);
    // Set before Show, so the screen never stands open without a way to continue.
    intro->SetContinueCallback([self] {
        if (LevelSceneDefault* level = self.Get()) level->ContinueIntro();
    });
    intro->Show(nullptr, false);
}

void LevelSceneDefault::OnIntroUpdate() {
    Base::OnIntroUpdate();
    if (playWithoutIntroScreen) {
        // Cleared before the call, so the request is used once.
        playWithoutIntroScreen = false;
        ContinueIntro();
    }
}

// Reached from the intro screen, from OnIntroUpdate and from GoToEnd. The state check makes a
// second call harmless, for example a second tap once play has started.
void LevelSceneDefault::ContinueIntro() {
    if (State() != States::Intro) return;
    MenuManager* menus = Platform::FindObjectOfType<MenuManager>();
    // A tap during the intro's show transition still takes it away once it is up.
    if (Menu* intro = menus ? menus->MenuList().IntroSimple() : nullptr)
        if (intro->IsShownOrAlmost()) intro->HideOnceShown();
    SetState(States::Play);
}

void LevelSceneDefault::OnPlayStart() {
    Base::OnPlayStart();
    // PlaySeconds counts from here, so the intro is not part of the play time.
    playStartTime = Platform::Time::Now();
    if (auto* event = LevelEvent()) event->ProgressionStart();
}

void LevelSceneDefault::OnPlayEnd() {
    Base::OnPlayEnd();
    // Fixes the play time as Play ends, so an outro that follows does not lengthen it.
    playEndTime = Platform::Time::Now();
    // Live bullets go back to their pools; a level without a bullet manager has none.
    if (auto* bullets = Platform::FindObjectOfType<Bullets::BulletManager>()) bullets->DestroyAllBullets();
}

// Has to run before OnUnloadStart, which raises the player's level after a win and would shift the
// number in the line.
void LevelSceneDefault::LogResult() const {
    Game* game = Game::Instance();
    // The stored level counts from 0 and the log from 1, so a stored 4 is written as level 5.
    // Without a game the line says 0.
    int level = game ? game->GetPlayerProgress().Level() + 1 : 0;
    // The object's name stands in when the level data is not of the scene kind.
    std::string_view name = GetGameObject().Name();
    if (auto* data = dynamic_cast<NimbGame::Levels::LevelScenes::LevelDataScene*>(GetLevelData()))
        name = data->SceneName();
    Games::PlayerController* controller = PlayerController();
    int crowd = controller ? controller->PlayerVisualCount() : 0;
    Log::Message("Level result: level {} ({}) {}, crowd {}, killed {}%, {:.2f} s", level, name,
                 EndType() == EndTypes::Lose ? "Lose" : "Win", crowd, KilledPercent(), PlaySeconds());
}

void LevelSceneDefault::OnEndStart() {
    Base::OnEndStart();
    // OnPlayEnd has normally set the end already; this covers an End reached without it, so
    // PlaySeconds stops growing here.
    if (playEndTime < 0) playEndTime = Platform::Time::Now();
    Games::PlayerController* controller = PlayerController();
    // The outcome goes out first and the performance figures after it, all on the event whose key
    // was fixed in OnLoadEnd.
    if (auto* event = LevelEvent()) {
        if (EndType() == EndTypes::Lose)
            event->ProgressionFailed();
        else
            event->ProgressionComplete();
        event->PlayerPerformance("KilledPercent", KilledPercent());
        event->PlayerPerformance("AllySaved", controller ? controller->PlayerVisualCount() : 0);
        event->PlayerPerformance("FingerOn", controller ? controller->FingerOnScreenPercent() : 0);
    }
    LogResult();
    if (EndType() == EndTypes::Lose) Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Lose);

    if (endQueue) endQueue->Destroy();
    // After a win the queue holds just the final task and goes straight to Unload. After a loss it
    // first waits 0.5 s, shows the Fail screen, waits 1 s more and then waits for any pending
    // offer.
    endQueue = std::make_unique<TaskQueue>();
    Platform::Ref<LevelSceneDefault> self(this);
    if (EndType() == EndTypes::Lose) {
        endQueue->AddWait(0.5f);
        // Without a Fail screen the step reports itself done, or the queue would stop here and the
        // level would never unload.
        endQueue->AddTaskCondition([](TaskCondition& task) {
            auto done = task.Condition();
            MenuManager* menus = Platform::FindObjectOfType<MenuManager>();
            if (Menu* fail = menus ? menus->MenuList().Fail() : nullptr)
                fail->Show(done, false);
            else
                done();
        });
        endQueue->AddWait(1.0f);
        // A rewarded offer on the fail screen holds the reload while it is open (a few seconds,
        // or while its video plays): the player's answer decides which level comes next.
        endQueue->AddWaitCondition([] {
            // The current offer is looked up at each check and not kept, so one that has closed or
            // gone no longer holds the queue.
            const Gravik::Games::RewardedSkipLevel* offer = Gravik::Games::RewardedSkipLevel::Current();
            return !offer || !offer->Pending();
        });
    }
    endQueue->AddTask([self] {
        if (LevelSceneDefault* level = self.Get()) level->SetState(States::Unload);
    });
    endQueue->Start();
}

void LevelSceneDefault::OnUnloadStart() {
    Base::OnUnloadStart();
    Game* game = Game::Instance();
    // The level number must go up before either way of loading below, since the next level is
    // chosen from the player's progress. A loss leaves it alone, and the same level comes back.
    if (EndType() == EndTypes::Win && game) {
        game->GetPlayerProgress().IncrementLevel(1);
        // A failed save is logged and the flow goes on: the raised level still counts in memory.
        if (!game->GetPlayerProgress().Save())
            Log::Error("Level {}: the progress was not saved", GetGameObject().Name());
    }
    if (NimbGame::Games::Setting::TransiLevel() && EndType() == EndTypes::Win && game) {
        StartLevelTransition();
        return;
    }
    LoadBehindCurtain();
}

void LevelSceneDefault::StartLevelTransition() {
    // The next level waits in Load once ready; this level starts its intro when the camera has
    // flown over, then goes away.
    SetAutoLoading(false);
    if (transitionQueue) transitionQueue->Destroy();
    transitionQueue = std::make_unique<TaskQueue>();
    Platform::Ref<LevelSceneDefault> self(this);
    // Looks up the current level instance anew at each use and rejects this level and one being
    // destroyed, so a step gets either a usable next level or null.
    auto next = [self]() -> LevelSceneDefault* {
        LevelSceneDefault* level = Instance();
        return level && level != self.Get() && !level->IsDestroying() ? level : nullptr;
    };
    // Hides the result screens, then waits for the load to report back through the condition.
    // Without a game the condition is met at once, and the next step finds no level and falls back
    // to the curtain.
    transitionQueue->AddTaskCondition([](TaskCondition& task) {
        if (MenuManager* menus = Platform::FindObjectOfType<MenuManager>()) {
            for (Menu* screen :
                 std::initializer_list<Menu*>{menus->MenuList().Win(), menus->MenuList().Fail()})
                if (screen && screen->IsDisplayed()) screen->Hide();
        }
        if (Game* game = Game::Instance())
            game->LoadLevel(std::nullopt, false, task.Condition());
        else
            task.CheckCondition();
    });
    transitionQueue->AddTask([self, next] {
        LevelSceneDefault* level = self.Get();
        if (!level) return;
        LevelSceneDefault* following = next();
        if (!following) {
            Log::Error("Level {}: the next level did not load in place; loading it behind the curtain",
                       level->GetGameObject().Name());
            // Stopping the queue drops the steps still to come, among them the one that removes
            // this level, before the other way of loading takes over.
            level->transitionQueue->Destroy();
            level->LoadBehindCurtain();
            return;
        }
        // Moves the next level to the marker's position; its rotation is left as loaded.
        if (Platform::Transform* at = level->nextLevelTransform.Get())
            following->GetTransform().SetPosition(at->Position());
        else
            Log::Warning("Level {}: no nextLevelTransform; the next level stays where it loaded",
                         level->GetGameObject().Name());
        for (auto& hidden : level->gameObjectToHides)
            if (Platform::GameObject* o = hidden.Get()) o->SetActive(false);
    });
    transitionQueue->AddWait(0.5f);
    // Starts the camera move, the hiding of the first crowd member and the timeline together. Each
    // part is optional, and a missing one does not hold up the hand-over.
    transitionQueue->AddTask([self] {
        LevelSceneDefault* level = self.Get();
        if (!level) return;
        if (auto* camera = level->transitionCamera.Get()) camera->Transition(0.5f);
        if (Games::PlayerController* controller = level->PlayerController())
            if (!controller->PlayerVisuals().empty())
                if (Games::PlayerVisual* leader = controller->PlayerVisuals().front().Get())
                    leader->GetGameObject().SetActive(false);
        if (Platform::TimelinePlayer* timeline = level->playableDirectorTransition.Get()) timeline->Play();
    });
    // The wait comes from the scene's own setting and does not ask the timeline, so the two
    // lengths have to be kept in step by hand.
    transitionQueue->AddWait(transitionDuration);
    // The next level starts only once a full-screen ad asked for as this one ended is closed.
    transitionQueue->AddWaitCondition(Games::GravikGameModule::NoFullScreenAd);
    transitionQueue->AddTask([next] {
        // Unless it is already under way.
        if (LevelSceneDefault* following = next(); following && following->State() == States::Load)
            following->GoToIntro();
    });
    // This level stays a little longer while the next one begins. With the default values the
    // fixed waits add up to 0.5 + 2 + 1 = 3.5 s, besides the loading and any ad.
    transitionQueue->AddWait(waitBeforeDestroy);
    // Has to be the last task: it destroys the object that owns this queue.
    transitionQueue->AddTask([self] {
        if (LevelSceneDefault* level = self.Get()) {
            Log::Message("Level {}: handed over in place; removed", level->GetGameObject().Name());
            Platform::Destroy(level->GetGameObject());
        }
    });
    transitionQueue->Start();
}

void LevelSceneDefault::LoadBehindCurtain() {
    Game* game = Game::Instance();
    // Turns automatic loading back on, which StartLevelTransition may have switched off before
    // falling back to here.
    SetAutoLoading(true);
    if (Games::GravikGameModule* module = Games::GravikGameModule::Instance()) {
        module->LoadLevelBehindCurtain();
    } else if (game) {
        Log::Warning("Level {}: no game module; the next level loads without the curtain",
                     GetGameObject().Name());
        // Used when there is no game module to run the curtain; the level is then loaded by the
        // game directly.
        game->LoadLevel(std::nullopt, true, nullptr);
    } else {
        Log::Error("Level {}: no game to load the next level", GetGameObject().Name());
    }
}

} // namespace Gravik::Levels
