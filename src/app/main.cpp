// gravik: the game's command line. Picks a backend (a window when a display
// exists, headless otherwise or with --headless), loads the first scene and
// runs the main loop.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "design/Bot.h"
#include "design/LevelRange.h"
#include "design/LevelReport.h"
#include "design/LevelValidator.h"
#include "game/Setting.h"
#include "platform/engine/Application.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "run/flow/GravikGameModule.h"
#include "run/level/LevelResults.h"
#include "services/DebugAdvertisementManager.h"

using namespace Platform;

namespace {

// The repository's content/ beside the build tree, found from the executable's
// location.
std::string DefaultContentDir(const char* argv0) {
#ifdef __EMSCRIPTEN__
    // The page preloads content/ into the browser's file system (and no path of the build
    // machine goes into what a browser downloads).
    (void)argv0;
    return "/content";
#else
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    for (std::filesystem::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (std::filesystem::is_directory(p / "content" / "scenes", ec)) return (p / "content").string();
    }
    return std::string(GRAVIK_SOURCE_DIR) + "/content";
#endif
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "gravik: %s\n", message.c_str());
    return 2;
}

// The longest run a limit may ask for: a day of game time, or as many frames.
constexpr double maxSeconds = 86400;
constexpr long long maxFrames = 86400LL * 60;

// A whole number written in decimal digits (an optional leading minus), nothing else.
bool ParseWhole(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A finite decimal number, nothing else ("nan", "inf" and "1e400" are not).
bool ParseFinite(const std::string& text, double& out) {
#ifdef __EMSCRIPTEN__
    // The browser's C++ library reads no floating-point numbers with from_chars: strtod, held to
    // the same plain decimal form (no sign, spaces or hexadecimal up front).
    if (text.empty() || text.find_first_of("xX") != std::string::npos ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) != 0 || text[0] == '-' || text[0] == '.'))
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#else
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
#endif
}

// "Level01, Level02, Showcase": the scenes `--scene` accepts in a content folder.
std::string SceneNames(const std::string& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const char* folder : {"scenes", "levels"}) {
        for (const auto& entry : std::filesystem::directory_iterator(contentDir + "/" + folder, ec)) {
            std::string file = entry.path().filename().string();
            if (file.ends_with(".scene.json")) names.push_back(file.substr(0, file.size() - 11));
        }
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// "3" or "1-20": level numbers counted from 1, the first no larger than the last.
constexpr long long maxLevelNumber = 100000;
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    auto dash = text.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseWhole(text, a)) return false;
        b = a;
    } else if (!ParseWhole(text.substr(0, dash), a) || !ParseWhole(text.substr(dash + 1), b)) {
        return false;
    }
    if (a < 1 || b < a || b > maxLevelNumber) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Gravik: steer a crowd of runners along a track with one finger."};
    cli.footer("With a display gravik opens a window and plays until it is closed. Without one, or with "
               "--headless, it runs headless at a fixed 60 frames a second for 10 s of game time unless "
               "--frames or --seconds says otherwise. Exit code 0 when the run completes, 2 on a usage or "
               "content error.");
    AppOptions options;
    std::string screen, framesText, secondsText, seedText, dpiText, playerText, playerSeedText, fpsText,
        renderScaleText;
    bool version = false, bot = false, transition = false;
    std::string levelsText, reportPath, recordPath;
    cli.add_flag("--version", version, "Print the version and exit");
    cli.add_flag("--headless", options.headless,
                 "Run without a window (the default when there is no display)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for saves and preferences (default: $GRAVIK_DATA_DIR "
                   "or the XDG data home's gravik/)");
    cli.add_option("--content", options.contentDir, "Content folder (default: the repository's content/)");
    cli.add_option("--scene", options.scene, "First scene to load")->capture_default_str();
    cli.add_option("--frames", framesText, "Stop after this many frames (1 to 5184000)");
    cli.add_option("--seconds", secondsText, "Stop after this much game time (more than 0, at most 86400)");
    cli.add_option("--seed", seedText, "Seed of the random generator, 0 to 4294967295 (default 12345)");
    cli.add_option("--screen", screen,
                   "Screen size in pixels, WxH, each side 16 to 16384 (window default 540x960, headless "
                   "1080x1920)");
    cli.add_option("--dpi", dpiText,
                   "Screen dots per inch, more than 0, at most 10000 (headless default 440)");
    cli.add_option(
        "--fps", fpsText,
        "A fixed frame time of 1/N s of game time, 1 to 240: headless and offscreen runs (default 60), "
        "and a window or a browser page (the game then moves by it every frame, whatever the "
        "clock)");
    cli.add_option("--render-scale", renderScaleText,
                   "Draw the world at this share of the screen's pixels, 0.5 to 1, the interface at full "
                   "resolution; 'auto' picks it from the measured frame time (default: the world straight "
                   "to the screen; in a browser auto)");
    cli.add_option("--input-script", options.inputScript, "JSON file of scripted finger events to play back");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    std::vector<std::string> validateLevels;
    CLI::Option* validate =
        cli.add_option(
               "--validate", validateLevels,
               "Check the levels of the progression (or the named ones) and exit: 0 when all are sound, "
               "1 with one line per problem")
            ->expected(0, -1);
    cli.add_flag("--bot", bot,
                 "Play with the built-in player (in a window or headless); the same as --player bot");
    cli.add_option(
        "--player", playerText,
        "Who plays: bot (plays to win), hold (holds the finger, never steers), weave (holds it and "
        "drags back and forth without looking) or idle (taps the intros only); a comma list or "
        "'all' plays the --levels once per player, each from a fresh start, into one report");
    cli.add_option("--player-seed", playerSeedText,
                   "Varies the hold, weave and idle players (their look at the intro, the weave's rhythm and "
                   "reach), 0 to 4294967295 (default 1)");
    cli.add_option("--levels", levelsText,
                   "Play these level numbers of the progression, won or lost, then stop: N or A-B (1 to " +
                       std::to_string(maxLevelNumber) +
                       "); without --bot or --input-script an idle player only taps the intros");
    cli.add_option("--report", reportPath,
                   "Write a report of the levels played (JSON, or CSV when FILE ends in .csv) and a PNG "
                   "chart of the crowd over distance beside it");
    cli.add_option("--record", recordPath, "Write every touch of the run to FILE as an input script");
    cli.add_flag("--transition", transition,
                 "After a won level, load the next one beside it and fly over to it in place, without "
                 "the loading curtain (overrides the remote setting TransiLevel)");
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
    if (version) {
        std::printf("gravik %s\n", Application::Version().c_str());
        return 0;
    }
    // An option given with an empty value is a mistake, not "not given".
    for (const char* name :
         {"--data-dir", "--content", "--scene", "--frames", "--seconds", "--seed", "--screen", "--dpi",
          "--input-script", "--screenshot", "--log-level", "--levels", "--report", "--record", "--player",
          "--player-seed", "--fps", "--render-scale"}) {
        CLI::Option* option = cli.get_option(name);
        if (option->count() > 0 && option->as<std::string>().empty())
            return UsageError(std::string(name) + ": expected a value, got an empty one");
    }

    LogLevel level;
    if (!Log::ParseLevel(options.logLevel, level))
        return UsageError("--log-level: unknown level '" + options.logLevel +
                          "' (debug, message, warning, error or none)");
    Log::SetLevel(level);
    if (!screen.empty()) {
        auto x = screen.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(screen.substr(0, x), w) ||
            !ParseWhole(screen.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
            return UsageError("--screen: expected WxH with each side from 16 to 16384, e.g. 540x960, got '" +
                              screen + "'");
        options.screenWidth = static_cast<int>(w);
        options.screenHeight = static_cast<int>(h);
    }
    if (!framesText.empty()) {
        long long n = 0;
        if (!ParseWhole(framesText, n) || n < 1 || n > maxFrames)
            return UsageError("--frames: expected a whole number of frames from 1 to " +
                              std::to_string(maxFrames) + ", got '" + framesText + "'");
        options.frames = static_cast<int>(n);
    }
    if (!secondsText.empty()) {
        double v = 0;
        if (!ParseFinite(secondsText, v) || v <= 0 || v > maxSeconds)
            return UsageError("--seconds: expected a number of seconds above 0 and at most 86400, got '" +
                              secondsText + "'");
        options.seconds = v;
    }
    if (!seedText.empty()) {
        long long v = 0;
        if (!ParseWhole(seedText, v) || v < 0 || v > 4294967295LL)
            return UsageError("--seed: expected a whole number from 0 to 4294967295, got '" + seedText + "'");
        options.seed = static_cast<std::uint32_t>(v);
    }
    if (!dpiText.empty()) {
        double v = 0;
        if (!ParseFinite(dpiText, v) || v <= 0 || v > 10000)
            return UsageError("--dpi: expected a number of dots per inch above 0 and at most 10000, got '" +
                              dpiText + "'");
        options.dpi = static_cast<float>(v);
    }
    if (!fpsText.empty()) {
        double v = 0;
        if (!ParseFinite(fpsText, v) || v < 1 || v > 240)
            return UsageError("--fps: expected a number of frames a second from 1 to 240, got '" + fpsText +
                              "'");
        options.fps = static_cast<float>(v);
    }
    if (renderScaleText == "auto") {
        options.renderScale = -1;
    } else if (!renderScaleText.empty()) {
        double v = 0;
        if (!ParseFinite(renderScaleText, v) || v < 0.5 || v > 1)
            return UsageError("--render-scale: expected 'auto' or a share from 0.5 to 1, got '" +
                              renderScaleText + "'");
        options.renderScale = static_cast<float>(v);
    }
#ifdef __EMSCRIPTEN__
    // A phone's GPU is the browser build's usual limit: the scale follows the frame time there.
    if (options.renderScale == 0) options.renderScale = -1;
#endif
    int firstLevel = 0, lastLevel = 0;
    if (!levelsText.empty() && !ParseLevelRange(levelsText, firstLevel, lastLevel))
        return UsageError("--levels: expected a level number or a range A-B with 1 <= A <= B <= " +
                          std::to_string(maxLevelNumber) + ", got '" + levelsText + "'");
    // The results are written when the run ends: a path that cannot take them (a folder, a place
    // nobody may write) is refused now, before anything is played.
    {
        std::vector<std::pair<const char*, std::string>> outputs;
        if (!reportPath.empty()) {
            outputs.emplace_back("--report", reportPath);
            outputs.emplace_back("--report", Gravik::Bot::LevelReport::ChartPath(reportPath));
        }
        if (!recordPath.empty()) outputs.emplace_back("--record", recordPath);
        for (const auto& [flag, file] : outputs) {
            std::string error;
            if (!Files::CanWrite(file, error)) return UsageError(std::string(flag) + ": " + error);
        }
    }
    // The players, in the order given; --bot is one more name for the bot.
    std::vector<Gravik::Bot::Bot::Style> players;
    if (!playerText.empty()) {
        std::string list = playerText == "all" ? "idle,hold,weave,bot" : playerText;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t comma = std::min(list.find(',', start), list.size());
            std::string name = list.substr(start, comma - start);
            Gravik::Bot::Bot::Style style;
            if (!Gravik::Bot::Bot::ParseStyle(name, style))
                return UsageError(
                    "--player: expected bot, hold, weave, idle, a comma list of them or all, got '" +
                    playerText + "'");
            if (std::find(players.begin(), players.end(), style) != players.end())
                return UsageError("--player: '" + name + "' is named twice");
            players.push_back(style);
            start = comma + 1;
        }
    }
    if (bot && std::find(players.begin(), players.end(), Gravik::Bot::Bot::Style::Play) == players.end())
        players.push_back(Gravik::Bot::Bot::Style::Play);
    std::uint32_t playerSeed = 1;
    if (!playerSeedText.empty()) {
        long long v = 0;
        if (!ParseWhole(playerSeedText, v) || v < 0 || v > 4294967295LL)
            return UsageError("--player-seed: expected a whole number from 0 to 4294967295, got '" +
                              playerSeedText + "'");
        playerSeed = static_cast<std::uint32_t>(v);
    }
    if (players.size() > 1 && levelsText.empty())
        return UsageError("--player: several players need --levels to take turns on");
    if (!players.empty() && !options.inputScript.empty())
        return UsageError(std::string(bot ? "--bot" : "--player") +
                          ": the built-in player and --input-script cannot both play");
    // A range of levels with nobody playing gets the idle player: it taps the intros only.
    if (players.empty() && !levelsText.empty() && options.inputScript.empty())
        players.push_back(Gravik::Bot::Bot::Style::Idle);
    bot = !players.empty();
    if (transition) NimbGame::Games::Setting::SetPlayerTransiLevel(true);
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir(argv[0]);
    if (!std::filesystem::is_directory(options.contentDir))
        return UsageError("--content: no content folder at '" + options.contentDir + "'");
    // Playing a range of levels for a report must not touch a player's progress: without a data
    // folder it plays in a fresh one of its own, removed at the end.
    std::string scratchData;
    if (options.dataDir.empty() && firstLevel > 0) {
        std::error_code ec;
        scratchData =
            (std::filesystem::temp_directory_path(ec) / ("gravik-levels-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(scratchData, ec);
        options.dataDir = scratchData;
    }
    struct ScratchRemover {
        const std::string& path;
        ~ScratchRemover() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } scratchRemover{scratchData};
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's persistent storage here before the game starts.
    if (options.dataDir.empty()) options.dataDir = "/data";
#endif
    if (options.dataDir.empty()) options.dataDir = Files::DefaultDataDirectory();
    if (!Files::EnsureDirectory(options.dataDir))
        return UsageError("--data-dir: cannot create '" + options.dataDir + "'");
    // One process per data folder: a second one would race the first one's saves.
    // The lock, the engine and the level watcher live on the heap: in a browser they outlive main.
    auto dataLockHolder = std::make_unique<DirectoryLock>();
    DirectoryLock& dataLock = *dataLockHolder;
    if (std::string error; !dataLock.Acquire(options.dataDir, error))
        return UsageError("--data-dir: " + error);

    if (validate->count() > 0) options.headless = true;
    std::string backendName = options.headless ? "headless" : Backends::DefaultName();
    if (!options.screenshot.empty() && backendName == "headless") {
        // A screenshot needs the renderer; it can run without a display.
        for (const std::string& name : Backends::Names())
            if (name == "offscreen") backendName = name;
        if (backendName == "headless") return UsageError("--screenshot: this build has no renderer");
    }
    options.headless = backendName == "headless";
    // Nobody can close an ad in a headless run without the built-in player: the stand-in closes
    // its own once its timer has run, so scripted runs go on.
    Brelk::Internal::DebugAds::DebugAdsSettings::unattended = options.headless && !bot;
    // Without limits, a headless run with an input script or the built-in player plays until the
    // script is over, the level it was playing has ended and the level after it is up; one with
    // --levels until the last of them has ended (capped, so it never runs forever); one without
    // either plays a few seconds and stops.
    const bool playLevels = firstLevel > 0;
    const bool secondsAsked = options.seconds >= 0;
    const bool untilLevelEnd = options.headless && options.frames < 0 && options.seconds < 0 && !playLevels &&
                               (!options.inputScript.empty() || bot);
    const double scriptedRunCap =
        playLevels ? std::min(maxSeconds, 900.0 * (lastLevel - firstLevel + 1)) : 900;
    if (untilLevelEnd || (playLevels && options.frames < 0 && options.seconds < 0))
        options.seconds = scriptedRunCap;
    if (options.headless && options.frames < 0 && options.seconds < 0) options.seconds = 10;

    // Every player takes the range from a fresh start: with several, each plays in a folder of its
    // own under the data folder, emptied first when it is the run's scratch folder.
    Gravik::Bot::LevelReport report;
    int status = 0;
    const std::string baseDataDir = options.dataDir;
    const std::size_t turns = std::max<std::size_t>(1, players.size());
    for (std::size_t turn = 0; turn < turns; ++turn) {
        const bool hasPlayer = turn < players.size();
        const Gravik::Bot::Bot::Style style = hasPlayer ? players[turn] : Gravik::Bot::Bot::Style::Play;
        if (players.size() > 1) {
            options.dataDir =
                (std::filesystem::path(baseDataDir) / Gravik::Bot::Bot::StyleName(style)).string();
            std::error_code ec;
            if (!scratchData.empty()) std::filesystem::remove_all(options.dataDir, ec);
            if (!Files::EnsureDirectory(options.dataDir))
                return UsageError("--data-dir: cannot create '" + options.dataDir + "'");
        }
        report.SetPlayer(Gravik::Bot::Bot::StyleName(style),
                         style == Gravik::Bot::Bot::Style::Play ? 0 : playerSeed);

        EngineConfig config;
        config.contentPath = options.contentDir;
        config.dataPath = options.dataDir;
        config.seed = options.seed;
#ifdef __EMSCRIPTEN__
        // The page's sound opens at the player's first touch (the backend does it).
        config.openAudioDevice = false;
#else
        config.openAudioDevice = !options.headless;
#endif
        config.inputScript = options.inputScript;
        config.outcomeOnly = options.headless;
        auto engineHolder = std::make_unique<Engine>(config);
        Engine& engine = *engineHolder;
        std::unique_ptr<Backend> backend = Backends::Create(backendName);
        if (!backend || !backend->Start(engine, options))
            return UsageError("cannot start the " + backendName + " backend");
        Log::Message("Gravik {} ({}, {}x{})", Application::Version(), backend->Name(),
                     engine.ScreenData().width, engine.ScreenData().height);

        // An unknown scene (an empty content folder) is the one line said, before any service starts
        // and finds its own files missing.
        if (validate->count() == 0 && engine.Scenes().ResolveScenePath(options.scene).empty()) {
            backend->Stop(engine);
            return UsageError("--scene: no scene named '" + options.scene + "' in " + options.contentDir +
                              " (scenes: " + SceneNames(options.contentDir) + ")");
        }
        if (!StartupHooks::RunAll(engine)) {
            backend->Stop(engine);
            return StartupHooks::UsageErrorLogged() ? 2 : UsageError(StartupHooks::UsageError());
        }
        if (validate->count() > 0) {
            int code = Gravik::Levels::LevelValidator::RunCommand(engine, validateLevels);
            backend->Stop(engine);
            return code;
        }
        if (engine.Scenes().ResolveScenePath(options.scene).empty()) {
            backend->Stop(engine);
            return UsageError("--scene: no scene named '" + options.scene + "' in " + options.contentDir +
                              " (scenes: " + SceneNames(options.contentDir) + ")");
        }
        if (!engine.Scenes().LoadScene(options.scene)) {
            backend->Stop(engine);
            return 2;
        }

        auto levelsHolder = std::make_unique<Gravik::Levels::LevelResults>();
        Gravik::Levels::LevelResults& levels = *levelsHolder;
#ifdef __EMSCRIPTEN__
        // The browser calls one frame per animation frame; main hands the game over to it here and
        // never resumes, so what the frames use moves off main's stack for the page's lifetime.
        // The page's address may ask for the built-in player (index.html?bot): it plays beside the
        // player's own finger.
        struct BrowserRun {
            std::unique_ptr<DirectoryLock> lock;
            std::unique_ptr<Engine> engine;
            std::unique_ptr<Backend> backend;
            std::unique_ptr<Gravik::Levels::LevelResults> levels;
            std::unique_ptr<Gravik::Bot::Bot> player; // last: it goes before the engine it plays in
        };
        auto* run = new BrowserRun{
            std::move(dataLockHolder), std::move(engineHolder), std::move(backend), std::move(levelsHolder),
            hasPlayer ? std::make_unique<Gravik::Bot::Bot>(engine, style, playerSeed) : nullptr};
        emscripten_set_main_loop_arg(
            [](void* running) {
                auto* r = static_cast<BrowserRun*>(running);
                if (r->engine->QuitRequested() || r->engine->RunFailed() ||
                    !r->backend->PollEvents(*r->engine)) {
                    const bool left = r->engine->QuitRequested() && !r->engine->RunFailed();
                    emscripten_cancel_main_loop();
                    r->engine->NotifyQuit();
                    r->backend->Stop(*r->engine);
                    // A page cannot close its own tab: it says the game was left and offers it
                    // again, rather than a dead canvas.
                    if (left)
                        EM_ASM({
                            if (Module["gravikLeft"]) Module["gravikLeft"]();
                        });
                    return;
                }
                r->engine->Frame(r->backend->FrameDelta());
                r->backend->EndFrame(*r->engine);
            },
            run, 0, true);
        return 0;
#endif
        std::unique_ptr<Gravik::Bot::LevelRange> range;
        if (playLevels) range = std::make_unique<Gravik::Bot::LevelRange>(firstLevel, lastLevel);
        std::unique_ptr<Gravik::Bot::Bot> player;
        if (hasPlayer) player = std::make_unique<Gravik::Bot::Bot>(engine, style, playerSeed);
        if (!recordPath.empty()) engine.Get<InputSystem>().StartRecording();
        int frames = 0;
        while (!engine.QuitRequested() && !engine.RunFailed()) {
            if (options.frames > 0 && frames >= options.frames) break;
            if (options.seconds >= 0 && engine.TimeData().unscaledTime >= options.seconds) {
                // The player's own --seconds is the end asked for; only our cap cuts a run short.
                if (secondsAsked && playLevels && !(range && range->Done()))
                    Log::Message("Run stopped at --seconds {:g} before its last level result",
                                 options.seconds);
                else if (!secondsAsked && (untilLevelEnd || playLevels))
                    Log::Warning("Run stopped after {:.0f} s before its last level result", scriptedRunCap);
                break;
            }
            // A script that ends while a level is in play (a recording of several levels ends in
            // the last one's outro) waits for that level's result too.
            if (untilLevelEnd && levels.NextLevelReady() && !levels.LevelPlaying() &&
                !engine.Get<InputSystem>().ScriptPlaying())
                break;
            // The ad asked for as the last level ended is closed first: a run leaves none open.
            if (range && range->Done() && Gravik::Games::GravikGameModule::NoFullScreenAd()) break;
            if (!backend->PollEvents(engine)) break;
            engine.Frame(backend->FrameDelta());
            backend->EndFrame(engine);
            ++frames;
        }
        engine.NotifyQuit();
        if (!levels.Results().empty()) Log::Message("{}", levels.Summary());
        if (!recordPath.empty() && turn + 1 == turns) {
            const InputScript& recorded = engine.Get<InputSystem>().Recorded();
            if (recorded.Save(recordPath))
                Log::Message("Recorded {} touch events to '{}'", recorded.Events().size(), recordPath);
            else
                status = 1;
        }
        Log::Message("Run ended: {} frames, {:.2f} s of game time, {} objects", frames,
                     engine.TimeData().time, engine.Objects().size());
        const bool failed = engine.RunFailed();
        player.reset();
        backend->Stop(engine);
        // A level that did not load or a screenshot not written has logged its line already.
        if (failed) return 2;
    }
    // A range of levels ends with its table on standard output, whatever the log level.
    if (playLevels) std::printf("%s", report.Table().c_str());
    if (!reportPath.empty()) {
        if (report.Write(reportPath))
            Log::Message("Level report: '{}' and '{}'", reportPath,
                         Gravik::Bot::LevelReport::ChartPath(reportPath));
        else
            status = 1;
    }
    return status;
}
