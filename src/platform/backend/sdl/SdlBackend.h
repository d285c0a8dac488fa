#pragma once

#include <cstdint>
#include <string>

#include <SDL2/SDL.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Math.h"

namespace Platform {

/// The device backend on SDL2: a window with an OpenGL ES 3.0 context (vsync, high-DPI aware,
/// resizable, 540x960 portrait unless --screen says otherwise), window events into the engine
/// (size, focus, quit), finger and mouse events into the touch list, and an audio device (the
/// dummy driver when there is no sound card).
///
/// The "offscreen" variant runs with no display at all through SDL's offscreen video driver on
/// Mesa's software rasteriser, with the headless fixed frame time, so screenshots are repeatable.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(bool offscreen);
    ~SdlBackend() override;

    const char* Name() const override { return offscreen ? "offscreen" : "sdl"; }
    bool Start(Engine& engine, const AppOptions& options) override;
    bool PollEvents(Engine& engine) override;
    float FrameDelta() override;
    void EndFrame(Engine& engine) override;
    void Stop(Engine& engine) override;

    /// Handles one SDL event as PollEvents does; false when it asks the game to close.
    bool HandleEvent(Engine& engine, const SDL_Event& event);
    SDL_Window* Window() const { return window; }
    /// Samples per pixel of the window's surface (4 where the driver offers multisampling, else 0).
    int Multisamples() const { return multisamples; }
    /// The audio driver in use ("dummy" without a sound card), empty when audio could not start.
    const std::string& AudioDriver() const { return audioDriver; }

    /// True when a display can be reached: $DISPLAY or $WAYLAND_DISPLAY set and SDL video starts.
    static bool DisplayAvailable();
    /// True when SDL's offscreen video driver starts here.
    static bool OffscreenAvailable();

private:
    void UpdateScreen(Engine& engine);
    bool CreateWindowAndContext(int w, int h, Uint32 flags, int samples);
    Vec2 WindowToPixels(Engine& engine, float x, float y) const;
    void StartAudio();

    bool offscreen;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint64_t lastCounter = 0;
    float fixedFrameTime = 1.0f / 60.0f; ///< the offscreen variant's frame time, or --fps's
    bool fixedFrames = false;            ///< --fps: every frame advances the game by fixedFrameTime
    bool audioDeferred = false;          ///< the sound device waits for the player's first touch
    float dpi = 0;
    std::string screenshotPath;
    int screenshotFrame = -1;
    int framesDrawn = 0;
    bool screenshotWritten = false;
    std::string audioDriver;
    bool sdlStarted = false;
    int multisamples = 0;
    int reportedWorldWidth = -1; ///< the world buffer's width last told to the page
};

} // namespace Platform
