#include "run/flow/GravikGameModule.h"

#include <initializer_list>
#include <optional>

#include "core/TaskQueue.h"
#include "game/Game.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Button.h"
#include "services/Advertisement.h"
#include "services/GameSounds.h"
#include "ui/Background.h"
#include "ui/MenuManager.h"

namespace Gravik::Games {

GRAVIK_REGISTER(GravikGameModule)

using BrelkTools::Menus::Menu;
using BrelkTools::Menus::MenuManager;
using NimbGame::Games::Game;
using NimbKit::Tasks::TaskCondition;
using Platform::Log;

namespace {
::Menus::Background* Curtain() {
    MenuManager* menus = Platform::FindObjectOfType<MenuManager>();
    return menus ? menus->MenuList().Background() : nullptr;
}
} // namespace

bool GravikGameModule::NoFullScreenAd() {
    const auto* ads = BrelkTools::PlimoManager::Advertisement::Instance();
    return !ads || !ads->IsFullScreenAdDisplayed();
}

GravikGameModule::GravikGameModule() = default;

GravikGameModule::~GravikGameModule() {
    if (startQueue) startQueue->Destroy();
}

void GravikGameModule::GameStart() {
    Base::GameStart();
    if (auto* touchInput = BrelkTools::TouchInput::TouchInputHandler::INSTANCE())
        touchInput->SetActive(true);
    else
        Log::Warning("GravikGameModule: no touch input handler in the scene; touch input stays off");
    if (::Menus::Background* curtain = Curtain()) {
        curtain->Show(nullptr, false);
        curtain->SetBackgroundShown();
    }
    Platform::Button::AnyClick().Add([] { Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Tap); },
                                     this);
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Music);
    StartQueue(true);
}

void GravikGameModule::LoadLevelBehindCurtain() {
    StartQueue(false);
}

bool GravikGameModule::CurtainRunning() const {
    return startQueue && startQueue->Started() && !startQueue->IsEnded();
}

void GravikGameModule::StartQueue(bool curtainAlreadyShown) {
    if (startQueue) startQueue->Destroy();
    startQueue = std::make_unique<NimbKit::TaskQueue>();
    if (!Curtain() && !warnedNoCurtain) {
        Log::Warning("GravikGameModule: no loading curtain in the scene; levels load in view");
        warnedNoCurtain = true;
    }
    if (!curtainAlreadyShown) {
        startQueue->AddTaskCondition([](TaskCondition& task) {
            auto done = task.Condition();
            ::Menus::Background* curtain = Curtain();
            if (!curtain) return done();
            if (!curtain->IsShownOrAlmost()) curtain->Show(nullptr, false);
            curtain->AnimateShowIcon(std::nullopt, showIconSeconds, done);
        });
    }
    // A full-screen ad (asked for as the last level ended) pauses the app on a phone: the next
    // level loads only once it is closed, so nothing of it starts or runs behind the ad.
    startQueue->AddWaitCondition(NoFullScreenAd);
    startQueue->AddTaskCondition([](TaskCondition& task) {
        Game* game = Game::Instance();
        if (!game) {
            Log::Error("GravikGameModule: no game to load the level");
            return;
        }
        // Handed out first, so an end screen whose hide answers at once cannot end the step.
        auto loaded = task.Condition();
        // The step also waits for the end screens' hides: the curtain's icon animation must not
        // start fading it while the Win or Fail screen is still fading out behind it.
        if (MenuManager* menus = Platform::FindObjectOfType<MenuManager>()) {
            for (Menu* screen :
                 std::initializer_list<Menu*>{menus->MenuList().Win(), menus->MenuList().Fail()})
                if (screen && screen->IsDisplayed()) screen->Hide(task.Condition());
        }
        game->LoadLevel(std::nullopt, true, loaded);
    });
    startQueue->AddTaskCondition([](TaskCondition& task) {
        auto done = task.Condition();
        if (::Menus::Background* curtain = Curtain())
            curtain->AnimateHideIcon(std::nullopt, hideIconSeconds, done);
        else
            done();
    });
    startQueue->AddTask([] {
        if (::Menus::Background* curtain = Curtain()) curtain->Hide();
    });
    startQueue->Start();
}

void GravikGameModule::GameDestroy() {
    if (startQueue) startQueue->Destroy();
    Base::GameDestroy();
}

} // namespace Gravik::Games
