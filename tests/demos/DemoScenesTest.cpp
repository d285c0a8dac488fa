#include <string>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

/// Every demo scene, left with Escape as a person leaves it: the key goes through the window's
/// event handling into the input system, and one press ends the run.
class DemoScenesTest : public Testing::EngineTest, public testing::WithParamInterface<const char*> {
protected:
    bool Send(const SDL_Event& e) { return backend.HandleEvent(GetEngine(), e); }
    static SDL_Event Escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        return e;
    }
    // Never started: only its event handling is used, which needs no window.
    Platform::SdlBackend backend{true};
};

TEST_P(DemoScenesTest, EscapeLeavesAtTheFirstPress) {
    Platform::LogCapture log;
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene(GetParam()));
    Step(30);
    EXPECT_FALSE(GetEngine().QuitRequested());
    EXPECT_TRUE(Send(Escape()));
    Step();
    EXPECT_TRUE(GetEngine().QuitRequested()) << GetParam() << " stays after Escape";
    EXPECT_EQ(log.Count("Back key: leaving"), 1);
}

std::string SceneName(const testing::TestParamInfo<const char*>& scene) {
    return scene.param;
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoScenesTest,
                         testing::Values("BodiesDemo", "FightDemo", "InputDemo", "JoystickDemo", "KitDemo",
                                         "Showcase", "ShowcaseFight"),
                         SceneName);

} // namespace
