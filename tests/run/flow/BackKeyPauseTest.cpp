// The desktop's habits on the shipped game: Escape pauses and a second one leaves, the window's
// close button ends the run; both go through the SDL backend's event handling, headless.
#include "run/flow/BackKeyPause.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "presentation/NimbTime.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Games::BackKeyPause;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using States = LevelSceneBase::States;

namespace {

class BackKeyPauseTest : public Testing::EngineTest {
protected:
    void Boot() {
        // Nobody taps an ad's CLOSE in a scripted run: the stand-in closes its own after its timer.
        std::ofstream(dataDir.File("debug-ads.json")) << R"({"autoClose": 0})";
        RestartEngine();
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }
    void PlayScript(const std::string& name) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Load(Testing::RepoContent() + "/scripts/" + name, script, error)) << error;
        GetEngine().Get<InputSystem>().PlayScript(std::move(script));
    }
    template <class F> bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static bool InPlay() {
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        return level && level->State() == States::Play;
    }
    /// One SDL event through the backend, as the window would send it; false when it closes.
    bool Send(const SDL_Event& e) { return backend.HandleEvent(GetEngine(), e); }
    static SDL_Event Escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        return e;
    }
    static SDL_Event Close() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return e;
    }
    static BackKeyPause* Pause() { return FindObjectOfType<BackKeyPause>(); }
    std::string Progress() {
        std::ifstream in(dataDir.File("DefaultPlayerProgress.save"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Never started: only its event handling is used, which needs no window.
    SdlBackend backend{true};
};

TEST_F(BackKeyPauseTest, EscapePausesATapGoesOnASecondEscapeLeaves) {
    Boot();
    PlayScript("Level01Win.json");
    ASSERT_TRUE(StepUntil(InPlay, 20));
    Step(60);
    ASSERT_NE(Pause(), nullptr);
    GameObject* overlay = Pause()->overlay.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());

    EXPECT_TRUE(Send(Escape()));
    Step();
    EXPECT_TRUE(Pause()->Paused());
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    const float frozen = NimbTime::Current();
    Step(120);
    EXPECT_FLOAT_EQ(NimbTime::Current(), frozen) << "the level stands still";
    EXPECT_TRUE(InPlay());

    GetEngine().Get<InputSystem>().FeedFinger(7, TouchPhase::Began, 540, 600);
    Step();
    GetEngine().Get<InputSystem>().FeedFinger(7, TouchPhase::Ended, 540, 600);
    Step(10);
    EXPECT_FALSE(Pause()->Paused());
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_GT(NimbTime::Current(), frozen);
    EXPECT_FALSE(GetEngine().QuitRequested());

    EXPECT_TRUE(Send(Escape()));
    Step();
    EXPECT_TRUE(Send(Escape()));
    Step();
    EXPECT_TRUE(GetEngine().QuitRequested());
}

// A phone's game left for another app (a hidden browser tab, the screen off) stands still and
// comes back to its pause screen; only a tap goes on.
TEST_F(BackKeyPauseTest, HiddenThePlayPausesAndShownAgainItWaitsForATap) {
    Boot();
    PlayScript("Level01Win.json");
    ASSERT_TRUE(StepUntil(InPlay, 20));
    Step(60);
    ASSERT_NE(Pause(), nullptr);
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    EXPECT_TRUE(Send(hidden));
    Step();
    EXPECT_TRUE(Pause()->Paused());
    EXPECT_TRUE(Pause()->overlay.Get()->ActiveInHierarchy());
    const float frozen = NimbTime::Current();
    SDL_Event shown = hidden;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    EXPECT_TRUE(Send(shown));
    Step(120);
    EXPECT_TRUE(Pause()->Paused()) << "shown again, the pause screen waits";
    EXPECT_FLOAT_EQ(NimbTime::Current(), frozen);
    GetEngine().Get<InputSystem>().FeedFinger(7, TouchPhase::Began, 540, 600);
    Step();
    GetEngine().Get<InputSystem>().FeedFinger(7, TouchPhase::Ended, 540, 600);
    Step(10);
    EXPECT_FALSE(Pause()->Paused());
    EXPECT_GT(NimbTime::Current(), frozen);
}

// Paused on the intro screen, the tap that goes on is the pause's alone: the level waits for the
// next tap to start.
TEST_F(BackKeyPauseTest, TheTapThatEndsAPauseOnTheIntroDoesNotStartTheLevel) {
    Boot();
    auto intro = [] {
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        return level && level->State() == States::Intro;
    };
    ASSERT_TRUE(StepUntil(intro, 20));
    Step(60);
    ASSERT_NE(Pause(), nullptr);
    auto tap = [&](int finger) {
        GetEngine().Get<InputSystem>().FeedFinger(finger, TouchPhase::Began, 540, 600);
        Step();
        GetEngine().Get<InputSystem>().FeedFinger(finger, TouchPhase::Ended, 540, 600);
        Step(10);
    };
    EXPECT_TRUE(Send(Escape()));
    Step();
    ASSERT_TRUE(Pause()->Paused());
    tap(7);
    EXPECT_FALSE(Pause()->Paused());
    Step(60);
    EXPECT_TRUE(intro()) << "the tap that ended the pause started the level";
    tap(8);
    EXPECT_TRUE(StepUntil(InPlay, 5)) << "the next tap did not start the level";
}

TEST_F(BackKeyPauseTest, TheCloseButtonEndsTheRunAndTheProgressIsKept) {
    Boot();
    PlayScript("Level01Win.json");
    Gravik::Levels::LevelResults levels;
    ASSERT_TRUE(StepUntil([&] { return levels.NextLevelReady(); }, 200));
    const std::string saved = Progress();
    EXPECT_NE(saved.find("\"level\":1"), std::string::npos);
    // Mid-way through the next level's intro, the window closes: the run loop stops and every
    // component hears the quit, as in the application.
    EXPECT_FALSE(Send(Close()));
    EXPECT_TRUE(GetEngine().QuitRequested());
    GetEngine().NotifyQuit();
    EXPECT_EQ(Progress(), saved);
    Boot();
    ASSERT_TRUE(StepUntil(
        [] {
            auto* game = NimbGame::Games::Game::Instance();
            return game && game->GetLevelData() && LevelSceneDefault::Instance() &&
                   LevelSceneDefault::Instance()->State() == States::Intro;
        },
        10));
    EXPECT_EQ(NimbGame::Games::Game::Instance()->GetLevelData()->Name(), "Level02");
}

} // namespace
