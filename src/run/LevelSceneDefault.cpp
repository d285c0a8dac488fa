/*
 * Drives a level from play to its end and times the play phase. Outside callers request a move
 * through GoToOutro or GoToEnd, which check the current state before changing it, so a late or
 * repeated request only logs a warning. The phase hooks run the base step first, then add their
 * own work: hiding the player after loading and stamping the two times that PlaySeconds reads.
 */
#include "run/LevelSceneDefault.h"

#include <cmath>

#include "cameras/CameraManager.h"
#include "core/TaskQueue.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/LevelDataScene.h"
#include "game/PlayerProgress.h"
#include "game/Setting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "run/GravikGameModule.h"
#include "run/PlayerController.h"
#include "run/PlayerFollowCamera.h"
#include "ui/MenuManager.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelSceneDefault)

using BrelkTools::CameraManager::CameraManager;
using BrelkTools::Menus::Menu;
using BrelkTools::Menus::MenuManager;
using NimbGame::Games::Game;
using NimbKit::TaskQueue;
using NimbKit::Tasks::TaskCondition;
using Platform::Log;

LevelSceneDefault::LevelSceneDefault() = default;

LevelSceneDefault::~LevelSceneDefault() = default;

void LevelSceneDefault::GoToOutro() {
    if (State() != States::Play) {
        Log::Warning("Level {}: the outro starts only from Play (now {})", GetGameObject().Name(),
                     Platform::EnumToString(State()));
        return;
    }
    SetState(States::Outro);
}

void LevelSceneDefault::GoToEnd(EndTypes value) {
    States now = State();
    if (now != States::Play && now != States::Outro) {
        Log::Warning("Level {}: the level ends only from Play or Outro (now {}); {} ignored",
                     GetGameObject().Name(), Platform::EnumToString(now), Platform::EnumToString(value));
        return;
    }
    // Stored before the state changes, so the end type is already set once the level is in End.
    SetEndType(value);
    SetState(States::End);
}

// Rounds to a whole percent: 2 dead of 3 is 66.67, which gives 67. A total of 0 or less gives 0
// instead of dividing by it, and the result is not capped at 100.
int LevelSceneDefault::KilledPercent(int dead, int total) {
    if (total <= 0) return 0;
    return Platform::Math::RoundToInt(100.0f * static_cast<float>(dead) / static_cast<float>(total));
}

int LevelSceneDefault::KilledPercent() const {
    return KilledPercent(0, 0);
}

// A negative time means not stamped yet: without a start the result is 0, and without an end the
// count runs up to now. A start of 12 and an end of 20 give 8.
float LevelSceneDefault::PlaySeconds() const {
    if (playStartTime < 0) return 0;
    double end = playEndTime >= 0 ? playEndTime : Platform::Time::Now();
    return static_cast<float>(end - playStartTime);
}

void LevelSceneDefault::OnLoadEnd() {
    Base::OnLoadEnd();
    if (Games::PlayerController* controller = PlayerController())
        controller->GetGameObject().SetActive(false);
}

void LevelSceneDefault::OnIntroStart() {
    Base::OnIntroStart();
}

void LevelSceneDefault::ContinueIntro() {}

void LevelSceneDefault::OnPlayStart() {
    Base::OnPlayStart();
    playStartTime = Platform::Time::Now();
}

void LevelSceneDefault::OnPlayEnd() {
    Base::OnPlayEnd();
    // From here PlaySeconds stops growing, since it reads this time instead of the current one.
    playEndTime = Platform::Time::Now();
}

void LevelSceneDefault::LogResult() const {}

void LevelSceneDefault::OnEndStart() {
    Base::OnEndStart();
}

void LevelSceneDefault::OnUnloadStart() {
    Base::OnUnloadStart();
}

} // namespace Gravik::Levels
