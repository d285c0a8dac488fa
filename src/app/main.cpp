// gravik: the game's command line. Picks a backend (a window when a display
// exists, headless otherwise or with --headless), loads the first scene and
// runs the main loop.
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "run/LevelResults.h"

using namespace Platform;

namespace {

// The repository's content/ beside the build tree, found from the executable's
// location.
std::string DefaultContentDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    for (std::filesystem::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (std::filesystem::is_directory(p / "content" / "scenes", ec)) return (p / "content").string();
    }
    return std::string(GRAVIK_SOURCE_DIR) + "/content";
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "gravik: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Gravik: steer a crowd of runners along a track with one finger."};
    AppOptions options;
    std::string screen;
    cli.add_flag("--headless", options.headless,
                 "Run without a window (the default when there is no display)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for saves and preferences (default: $GRAVIK_DATA_DIR "
                   "or the XDG data home's gravik/)");
    cli.add_option("--content", options.contentDir, "Content folder (default: the repository's content/)");
    cli.add_option("--scene", options.scene, "First scene to load")->capture_default_str();
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--seconds", options.seconds, "Stop after this much game time");
    cli.add_option("--seed", options.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--screen", screen,
                   "Screen size in pixels, WxH (window default 540x960, headless "
                   "1080x1920)");
    cli.add_option("--dpi", options.dpi, "Screen dots per inch");
    cli.add_option("--input-script", options.inputScript, "JSON file of scripted finger events to play back");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    cli.add_option("--log-level", options.logLevel, "debug, message, warning, error or none")
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            std::printf("%s", cli.help().c_str());
            return 0;
        }
        return UsageError(e.what());
    }

    LogLevel level;
    if (!Log::ParseLevel(options.logLevel, level))
        return UsageError("--log-level: unknown level '" + options.logLevel + "'");
    Log::SetLevel(level);
    if (!screen.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(screen.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 ||
            h > 16384)
            return UsageError("--screen: expected WxH, e.g. 540x960, got '" + screen + "'");
        options.screenWidth = w;
        options.screenHeight = h;
    }
    if (options.frames < -1 || options.frames == 0)
        return UsageError("--frames: expected a positive number of frames");
    if (options.dpi < 0) return UsageError("--dpi: expected a positive number");
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir(argv[0]);
    if (!std::filesystem::is_directory(options.contentDir))
        return UsageError("--content: no content folder at '" + options.contentDir + "'");
    if (options.dataDir.empty()) options.dataDir = Files::DefaultDataDirectory();
    if (!Files::EnsureDirectory(options.dataDir))
        return UsageError("--data-dir: cannot create '" + options.dataDir + "'");

    std::string backendName = options.headless ? "headless" : Backends::DefaultName();
    if (!options.screenshot.empty() && backendName == "headless") {
        // A screenshot needs the renderer; it can run without a display.
        for (const std::string& name : Backends::Names())
            if (name == "offscreen") backendName = name;
        if (backendName == "headless") return UsageError("--screenshot: this build has no renderer");
    }
    options.headless = backendName == "headless";
    // Without limits, a headless run with an input script plays until the script is over and a
    // level has ended and the level after it is up (capped, so it never runs forever); one without
    // a script plays a few seconds and stops.
    const bool untilLevelEnd =
        options.headless && options.frames < 0 && options.seconds < 0 && !options.inputScript.empty();
    constexpr double scriptedRunCap = 900;
    if (untilLevelEnd) options.seconds = scriptedRunCap;
    if (options.headless && options.frames < 0 && options.seconds < 0) options.seconds = 10;

    EngineConfig config;
    config.contentPath = options.contentDir;
    config.dataPath = options.dataDir;
    config.seed = options.seed;
    config.openAudioDevice = !options.headless;
    config.inputScript = options.inputScript;
    Engine engine(config);
    std::unique_ptr<Backend> backend = Backends::Create(backendName);
    if (!backend || !backend->Start(engine, options))
        return UsageError("cannot start the " + backendName + " backend");
    Log::Message("Gravik {} ({}, {}x{})", Application::Version(), backend->Name(), engine.ScreenData().width,
                 engine.ScreenData().height);

    if (!StartupHooks::RunAll(engine)) {
        backend->Stop(engine);
        return UsageError(StartupHooks::UsageError());
    }
    if (engine.Scenes().ResolveScenePath(options.scene).empty()) {
        backend->Stop(engine);
        return UsageError("--scene: no scene named '" + options.scene + "' in " + options.contentDir);
    }
    if (!engine.Scenes().LoadScene(options.scene)) {
        backend->Stop(engine);
        return 2;
    }

    Gravik::Levels::LevelResults levels;
    int frames = 0;
    while (!engine.QuitRequested()) {
        if (options.frames > 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && engine.TimeData().unscaledTime >= options.seconds) {
            if (untilLevelEnd)
                Log::Warning("Scripted run stopped after {:.0f} s without a level result", scriptedRunCap);
            break;
        }
        if (untilLevelEnd && levels.NextLevelReady() && !engine.Get<InputSystem>().ScriptPlaying()) break;
        if (!backend->PollEvents(engine)) break;
        engine.Frame(backend->FrameDelta());
        backend->EndFrame(engine);
        ++frames;
    }
    engine.NotifyQuit();
    if (!levels.Results().empty()) Log::Message("{}", levels.Summary());
    Log::Message("Run ended: {} frames, {:.2f} s of game time, {} objects", frames, engine.TimeData().time,
                 engine.Objects().size());
    backend->Stop(engine);
    return 0;
}
