#include <gtest/gtest.h>

#include "OffscreenFixture.h"

using namespace Platform;

namespace {

class SdlBackendTest : public Testing::OffscreenTest {
protected:
    SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = SDL_GetWindowID(backend->Window());
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
};

TEST_F(SdlBackendTest, StartsWithTheRequestedScreenAndAnAudioDriver) {
    EXPECT_STREQ(backend->Name(), "offscreen");
    EXPECT_EQ(GetEngine().ScreenData().width, 180);
    EXPECT_EQ(GetEngine().ScreenData().height, 320);
    EXPECT_EQ(backend->AudioDriver(), "dummy");
    EXPECT_FLOAT_EQ(backend->FrameDelta(), 1.0f / 60.0f);
}

TEST_F(SdlBackendTest, ResizeReachesTheScreen) {
    int changes = 0;
    GetEngine().ScreenData().changed.Add([&] { ++changes; });
    SDL_SetWindowSize(backend->Window(), 200, 400);
    SDL_Event e = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 400);
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), e));
    EXPECT_EQ(GetEngine().ScreenData().width, 200);
    EXPECT_EQ(GetEngine().ScreenData().height, 400);
    EXPECT_EQ(changes, 1);
}

TEST_F(SdlBackendTest, FocusAndQuitReachTheEngine) {
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(GetEngine().Focused());
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(GetEngine().Focused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->PollEvents(GetEngine()));
    EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST(SdlBackendRegistry, BothVariantsAreRegistered) {
    auto names = Backends::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "sdl"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "offscreen"), names.end());
    // Never chosen over headless by default.
    if (!SdlBackend::DisplayAvailable()) {
        EXPECT_EQ(Backends::DefaultName(), "headless");
    }
}

} // namespace
