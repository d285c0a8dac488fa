/*
 * Feeds SDL events to the SDL backend and checks what reaches the engine's screen data, focus
 * flag, quit flag and input system. Events take two routes: some are handed straight to
 * HandleEvent, whose return value can then be checked, and others are pushed onto SDL's own queue
 * and picked up when events are polled or a frame runs. Input is read only after a frame, since
 * touches and key presses are counted per frame. The last test needs no backend and looks only at
 * the registry of names.
 */
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/input/InputSystem.h"

using namespace Platform;

namespace {

class SdlBackendTest : public Testing::OffscreenTest {
protected:
    // `a` and `b` become data1 and data2, which SDL defines as width and height for a size change;
    // focus events leave them at zero. The window id is that of the backend's own window.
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
    // The graphics driver may not offer 4x multisampling, so 0 is accepted too.
    EXPECT_TRUE(backend->Multisamples() == 4 || backend->Multisamples() == 0);
}

TEST_F(SdlBackendTest, ResizeReachesTheScreen) {
    int changes = 0;
    GetEngine().ScreenData().changed.Add([&] { ++changes; });
    // The window and the event both carry 200 x 400, so the outcome is the same whichever of them
    // the backend reads. The queue is not polled here, so an event SDL queues for this resize
    // cannot raise `changes` to 2.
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
    // A false return is how PollEvents tells its caller to stop; the engine's quit flag is set as
    // well.
    EXPECT_FALSE(backend->PollEvents(GetEngine()));
    EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(SdlBackendTest, EscapeAndTheBackKeyArePressesOfTheBackKey) {
    auto key = [&](SDL_Keycode code, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(backend->Window());
        e.key.repeat = repeat;
        e.key.keysym.sym = code;
        return e;
    };
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), key(SDLK_ESCAPE, 0)));
    // A true return means the loop may go on, not that the key counted: the repeat and the letter
    // return true as well, yet only one press is found below.
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), key(SDLK_ESCAPE, 1))) << "a held key repeats nothing";
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), key(SDLK_a, 0)));
    GetEngine().RunFrames(1);
    EXPECT_EQ(GetEngine().Get<InputSystem>().BackKeyPresses(), 1);
    EXPECT_TRUE(backend->HandleEvent(GetEngine(), key(SDLK_AC_BACK, 0)));
    GetEngine().RunFrames(1);
    // Still 1, not 2: the count covers the latest frame and does not add up over frames.
    EXPECT_EQ(GetEngine().Get<InputSystem>().BackKeyPresses(), 1);
    EXPECT_FALSE(GetEngine().QuitRequested()) << "the game decides what the back key does";
}

TEST_F(SdlBackendTest, MouseEventsBecomeFingerZero) {
    // Window points from the top-left; the window is 180 x 320 pixels.
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend->Window());
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(backend->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        // Queued rather than handed over, so the event takes the whole path through polling during
        // the next Frames call.
        SDL_PushEvent(&e);
    };
    InputSystem& input = GetEngine().Get<InputSystem>();
    mouse(SDL_MOUSEBUTTONDOWN, 30, 20);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The y axis is flipped, as touches count from the bottom: 320 - 20 = 300. The move to y 40
    // gives 280 in the same way.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(30, 300));
    mouse(SDL_MOUSEMOTION, 50, 40);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(50, 280));
    mouse(SDL_MOUSEBUTTONUP, 50, 40);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    // An ended touch is reported for one frame and is gone in the next.
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlBackendTest, TouchScreenFingersBecomeTouches) {
    // SDL gives finger positions as fractions of the window from the top-left, not as pixels.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    InputSystem& input = GetEngine().Get<InputSystem>();
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 9, 0.1f, 0.5f);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    // SDL's ids 7 and 9 are renumbered from zero in the order the fingers came down.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // 0.5 x 180 = 90 across, and 320 - 0.25 x 320 = 240 up from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(90, 240));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // Losing focus cancels every finger down.
    backend->HandleEvent(GetEngine(), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    // Canceled touches stay listed for this frame, so the game can see the phase.
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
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
