#include "platform/backend/sdl/SdlBackend.h"

#include <cstdarg>
#include <cstdio>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

namespace {

// Used for a side whose option is zero or negative. Each side is checked alone, so a width of 800
// with no height gives 800x960.
constexpr int defaultWidth = 540;
constexpr int defaultHeight = 960;

bool HasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

// With an X display and no Wayland one, SDL goes straight to X11: trying Wayland first only has
// the Wayland library print its own error lines to stderr where no session runs. An SDL_VIDEODRIVER
// the user set still wins.
void PreferX11WithoutWayland() {
#ifndef __EMSCRIPTEN__
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x && *x && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
}

// Starts and stops SDL video once to see whether it can run with the current driver choice.
bool VideoStarts(const char* driver) {
    // The override priority puts the choice above the SDL_VIDEODRIVER environment variable for
    // this one test.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Clears the forced driver again, so that testing one backend does not decide the driver for
    // another started later.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    return ok;
}

// Registration happens as a side effect of initialising this constant. Each entry pairs a factory
// with its availability test, so no SdlBackend has to exist for the test to run.
const bool registered = [] {
    Backends::Register(
        "sdl", 10, [] { return std::make_unique<SdlBackend>(false); }, &SdlBackend::DisplayAvailable);
    // Never the default: the application picks it for screenshots when there is no display.
    Backends::Register(
        "offscreen", -10, [] { return std::make_unique<SdlBackend>(true); }, &SdlBackend::OffscreenAvailable);
    return true;
}();

} // namespace

SdlBackend::SdlBackend(bool offscreenDriver) : offscreen(offscreenDriver) {}

// Covers a Start that failed halfway. Stop clears the same fields, so nothing is freed twice after
// a normal end.
SdlBackend::~SdlBackend() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

bool SdlBackend::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    // In a browser the page's canvas is the display.
    return VideoStarts(nullptr);
#else
    if (!HasDisplayVariable()) return false;
    PreferX11WithoutWayland();
    return VideoStarts(nullptr);
#endif
}

bool SdlBackend::OffscreenAvailable() {
    return VideoStarts("offscreen");
}

// Leaves either both the window and the context or neither. Start relies on this to call it again
// with other settings.
bool SdlBackend::CreateWindowAndContext(int w, int h, Uint32 flags, int samples) {
    // Multisampled edges where the driver offers them; without, a plain surface.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow("Gravik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window) context = SDL_GL_CreateContext(window);
    if (window && context) {
        multisamples = samples;
        return true;
    }
    // A failure with multisampling is only a message, because Start tries again with 0 samples;
    // the failure without it is the real error. The text is logged before the clean-up, whose SDL
    // calls could replace it.
    if (samples > 0) {
        Log::Message("Window: no {}x multisampling here ({}); drawing without", samples, SDL_GetError());
    } else if (!window) {
        Log::Error("Window: cannot open a {}x{} window: {}", w, h, SDL_GetError());
    } else {
        Log::Error("Window: no OpenGL ES 3.0 context: {}", SDL_GetError());
    }
    // The context goes before its window, and both pointers are cleared so that the destructor
    // does not free them again.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    return false;
}

bool SdlBackend::Start(Engine& engine, const AppOptions& options) {
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        PreferX11WithoutWayland();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: SDL video does not start: {}", SDL_GetError());
        return false;
    }
    sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int w = options.screenWidth > 0 ? options.screenWidth : defaultWidth;
    int h = options.screenHeight > 0 ? options.screenHeight : defaultHeight;
#ifdef __EMSCRIPTEN__
    // The page's style sizes the canvas to the whole browser window; SDL follows it (and every
    // later resize or rotation) in CSS pixels and draws at the device's pixel ratio.
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        w = static_cast<int>(cssWidth);
        h = static_cast<int>(cssHeight);
    }
#endif
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags = SDL_WINDOW_OPENGL;
    // With a render scale the world is drawn into a buffer of its own, multisampled there when
    // worth it: the window's surface then needs no samples of its own.
    const int windowSamples = options.renderScale != 0 ? 0 : 4;
    if (!CreateWindowAndContext(w, h, flags, windowSamples) &&
        (windowSamples == 0 || !CreateWindowAndContext(w, h, flags, 0)))
        return false;
    SDL_GL_MakeCurrent(window, context);
#ifndef __EMSCRIPTEN__
    // Vsync; adaptive first where the driver has it. (A browser paces frames itself.)
    if (!offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (offscreen) SDL_GL_SetSwapInterval(0);
#endif

    float displayDpi = 0;
    if (options.dpi > 0) dpi = options.dpi;
#ifdef __EMSCRIPTEN__
    // Phone browsers lay out about 160 CSS pixels to the inch.
    else if (double ratio = emscripten_get_device_pixel_ratio(); ratio > 0)
        dpi = static_cast<float>(160.0 * ratio);
#endif
    else if (SDL_GetDisplayDPI(0, &displayDpi, nullptr, nullptr) == 0 && displayDpi > 0)
        dpi = displayDpi;
    else
        dpi = 96;
    UpdateScreen(engine);

    if (!engine.Get<RenderSystem>().AttachGpu()) return false;
    if (options.renderScale != 0) engine.Get<RenderSystem>().SetRenderScale(options.renderScale);
#ifdef __EMSCRIPTEN__
    // A browser refuses (with a warning) sound that starts before the player has touched the page:
    // the device opens at the first touch, click or key (HandleEvent).
    audioDeferred = true;
#else
    StartAudio();
#endif
    engine.Get<InputSystem>().SetMousePresent(true);
    screenshotPath = options.screenshot;
    screenshotFrame = options.frames;
    if (options.fps > 0) {
        fixedFrameTime = 1.0f / options.fps;
        fixedFrames = true;
    }
    lastCounter = SDL_GetPerformanceCounter();
    const char* video = SDL_GetCurrentVideoDriver();
    Log::Debug("Window: {}x{} pixels, {} video, {} audio", engine.ScreenData().width,
               engine.ScreenData().height, video ? video : "?", audioDriver);
    return true;
}

namespace {

#ifndef __EMSCRIPTEN__
// alsa-lib writes its own lines to stderr while SDL looks for a device ("ALSA lib pcm.c:...
// Unknown PCM default" eight times over on a machine without a sound card); they say what the one
// line StartAudio logs says. They go to the debug log instead.
void AlsaLineToDebugLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    Log::Debug("ALSA: {}:{} ({}) {}{}{}", file ? file : "?", line, function ? function : "?", text,
               err ? ": " : "", err ? std::to_string(err) : "");
}

// The library SDL loads, when the machine has it: the handler is set once, before SDL opens it.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // The library stays loaded: SDL uses the same one.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&AlsaLineToDebugLog);
}
#else
void QuietAlsa() {}
#endif

} // namespace

void SdlBackend::StartAudio() {
    QuietAlsa();
    auto tryDriver = [this](const char* driver) {
        if (driver) SDL_SetHintWithPriority("SDL_AUDIODRIVER", driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The mixer opens its own device on the driver chosen here.
        SDL_CloseAudioDevice(device);
        const char* name = SDL_GetCurrentAudioDriver();
        audioDriver = name ? name : "";
        return true;
    };
    if (!offscreen && tryDriver(nullptr)) return;
    if (!offscreen) {
        Log::Message("Audio: no sound device, playing silently");
        Log::Debug("Audio: {}", SDL_GetError());
    }
    if (!tryDriver("dummy"))
        Log::Warning("Audio: even the dummy audio driver does not start: {}", SDL_GetError());
}

void SdlBackend::UpdateScreen(Engine& engine) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A window without a drawable area keeps the last valid size, so the game does not see a zero
    // width or height.
    if (dw <= 0 || dh <= 0) return;
    ScreenState& screen = engine.ScreenData();
    if (screen.width != dw || screen.height != dh || screen.dpi != dpi) screen.Set(dw, dh, dpi);
}

// With a 540x960 window drawn at 1080x1920, the point (100, 60) is scaled to (200, 120) and
// flipped to (200, 1800). A window size of zero falls back to a scale of 1 to avoid the division.
Vec2 SdlBackend::WindowToPixels(Engine& engine, float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const ScreenState& screen = engine.ScreenData();
    float sx = ww > 0 ? static_cast<float>(screen.width) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(screen.height) / static_cast<float>(wh) : 1.0f;
    // SDL counts from the top-left in window points; the game from the bottom-left in pixels.
    return {x * sx, static_cast<float>(screen.height) - y * sy};
}

bool SdlBackend::PollEvents(Engine& engine) {
    SDL_Event event;
    bool running = true;
    // The queue is emptied even after a quit event, and a later event cannot turn the result back
    // to true.
    while (SDL_PollEvent(&event))
        if (!HandleEvent(engine, event)) running = false;
    return running;
}

bool SdlBackend::HandleEvent(Engine& engine, const SDL_Event& event) {
    if (audioDeferred && (event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                          (event.type == SDL_KEYDOWN && !event.key.repeat))) {
        audioDeferred = false;
        StartAudio();
        engine.Get<AudioSystem>().OpenDevice(audioDriver == "dummy" ? "dummy" : "");
    }
    switch (event.type) {
    case SDL_QUIT:
        engine.RequestQuit();
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen(engine);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!engine.Focused()) engine.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            // Another app in front, the screen off, a browser tab in the background: the game
            // pauses itself and comes back to its pause screen.
            engine.Get<InputSystem>().CancelAll();
            if (engine.Focused()) engine.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (!engine.Focused()) engine.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.RequestQuit();
            return false;
        default:
            break;
        }
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        engine.Get<InputSystem>().CancelAll();
        if (engine.Focused()) engine.SetFocused(false);
        return true;
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        Vec2 p =
            WindowToPixels(engine, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        engine.Get<InputSystem>().FeedMouseMove(p.x, p.y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                     : event.button.button == SDL_BUTTON_RIGHT  ? 1
                     : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
        if (button < 0) return true;
        Vec2 p =
            WindowToPixels(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        engine.Get<InputSystem>().FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
        return true;
    }
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
        engine.Get<InputSystem>().FeedMouseWheel(event.wheel.preciseX, event.wheel.preciseY);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window, from its top-left.
        const ScreenState& screen = engine.ScreenData();
        float x = event.tfinger.x * static_cast<float>(screen.width);
        float y = (1.0f - event.tfinger.y) * static_cast<float>(screen.height);
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        // Fingers of different touch devices may share numbers.
        std::int64_t raw =
            static_cast<std::int64_t>(event.tfinger.fingerId) * 1000003 + event.tfinger.touchId;
        engine.Get<InputSystem>().FeedFinger(raw, phase, x, y);
        return true;
    }
    case SDL_KEYDOWN:
        // Escape is the desktop's back key; a key held down repeats nothing.
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            engine.Get<InputSystem>().FeedBackKey();
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        if (!engine.Focused()) engine.SetFocused(true);
        return true;
    default:
        return true;
    }
}

float SdlBackend::FrameDelta() {
    if (offscreen || fixedFrames) return fixedFrameTime;
    std::uint64_t now = SDL_GetPerformanceCounter();
    double delta =
        static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    if (delta <= 0 || delta > 1.0) delta = 1.0 / 60.0;
    return static_cast<float>(delta);
}

void SdlBackend::EndFrame(Engine& engine) {
    ++framesDrawn;
#ifdef __EMSCRIPTEN__
    // The page shows (and its test reads) the scale the world is drawn at.
    const RenderSystem& renderer = engine.Get<RenderSystem>();
    if (renderer.WorldWidth() != reportedWorldWidth) {
        reportedWorldWidth = renderer.WorldWidth();
        EM_ASM(
            {
                if (Module["gravikStats"]) {
                    Module["gravikStats"].renderScale = $0;
                    Module["gravikStats"].worldWidth = $1;
                }
            },
            renderer.Scale().Scale(), renderer.WorldWidth());
    }
    // The game's clock, for the page's test of a hidden page.
    EM_ASM(
        {
            if (Module["gravikStats"]) Module["gravikStats"].gameTime = $0;
        },
        engine.TimeData().time);
#endif
    if (!screenshotPath.empty() && !screenshotWritten && framesDrawn == screenshotFrame) {
        screenshotWritten = true;
        if (engine.Get<RenderSystem>().SaveScreenshot(screenshotPath))
            Log::Message("Screenshot written to {}", screenshotPath);
        else
            engine.MarkRunFailed("screenshot not written");
    }
    SDL_GL_SwapWindow(window);
}

void SdlBackend::Stop(Engine& engine) {
    RenderSystem& renderer = engine.Get<RenderSystem>();
    if (!screenshotPath.empty() && !screenshotWritten && context) {
        // The run ended by time or quit: draw the final state once more and keep it.
        screenshotWritten = true;
        // The last frame's back buffer was given away by the swap, so the picture has to be drawn
        // again before it can be saved.
        renderer.Render(engine.ScreenData().width, engine.ScreenData().height);
        if (renderer.SaveScreenshot(screenshotPath))
            Log::Message("Screenshot written to {}", screenshotPath);
        else
            engine.MarkRunFailed("screenshot not written");
    }
    // Reached only without a context, because the block above sets the flag whether or not its
    // save succeeds.
    if (!screenshotPath.empty() && !screenshotWritten) {
        screenshotWritten = true;
        Log::Error("Screenshot: no frame was drawn, cannot write '{}'", screenshotPath);
        engine.MarkRunFailed("screenshot not written");
    }
    // The renderer lets go of its GPU objects first, while the context they belong to still
    // exists.
    if (context) renderer.DetachGpu();
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    // Clearing the flag afterwards keeps the destructor from ending SDL a second time.
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
}

} // namespace Platform
