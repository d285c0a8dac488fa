#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Engine;

/// What the command line asks of a run; the backend and the systems read it.
struct AppOptions {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::string scene = "Game";
    int frames = -1;     ///< -1: until quit (or --seconds)
    double seconds = -1; ///< -1: no limit
    std::uint32_t seed = 12345;
    int screenWidth = 0; ///< 0: the backend's default
    int screenHeight = 0;
    float dpi = 0;
    /// Frames a second of the fixed frame time (headless and offscreen runs); 0: 60.
    float fps = 0;
    /// The share of the screen's pixels the world is drawn at, 0.5 to 1; -1: chosen from the frame
    /// time; 0: the world straight to the screen.
    float renderScale = 0;
    std::string inputScript;
    std::string screenshot;
    std::string logLevel = "message";
};

/// The part of the platform that talks to the device: window, events, frame
/// pacing, audio device. The headless backend has no window and advances a
/// fixed frame time.
class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    /// Prepares the device for `engine` (screen size, input feeds). False, with
    /// one error line, when the device cannot be used.
    virtual bool Start(Engine& engine, const AppOptions& options) = 0;
    /// Pumps device events into the engine; false when the user closed the game.
    virtual bool PollEvents(Engine& engine) = 0;
    /// Seconds since the previous frame (headless: the fixed frame time).
    virtual float FrameDelta() = 0;
    /// After the engine's frame: shows it (and writes a requested screenshot).
    virtual void EndFrame(Engine& engine) = 0;
    virtual void Stop(Engine& engine) = 0;
};

/// Backends register a factory by name at static-initialisation time.
class Backends {
public:
    using Factory = std::function<std::unique_ptr<Backend>()>;
    /// `priority`: the highest-priority backend whose `available` returns true is
    /// the default.
    static void Register(std::string name, int priority, Factory factory, std::function<bool()> available);
    static std::unique_ptr<Backend> Create(const std::string& name);
    /// The name of the best available backend ("headless" when nothing else can
    /// run).
    static std::string DefaultName();
    static std::vector<std::string> Names();
};

/// Run-once steps before the first scene loads (the start-up scans of the
/// services), in ascending order, equal orders by name. Registered at
/// static-initialisation time.
class StartupHooks {
public:
    static void Add(int order, std::string name, std::function<void(Engine&)> hook);
    /// Runs every hook in order. Stops after a hook that reported a usage error
    /// and returns false (the application then exits with code 2 and that
    /// line); true otherwise.
    static bool RunAll(Engine& engine);
    /// Called by a hook that finds the command line unusable (a bad file named
    /// by an option): `line` is the one line the application prints. The first
    /// report of a run is kept.
    static void ReportUsageError(std::string line);
    /// Called by a hook whose content file is unusable (malformed, or a field out of range) and
    /// that has already logged the one line naming the file: RunAll stops and the application
    /// exits with code 2 without a second line.
    static void ReportContentError(std::string file);
    /// The usage error reported during the last RunAll, empty when none.
    static const std::string& UsageError();
    /// True when that error's line was logged by the hook itself.
    static bool UsageErrorLogged();
};

} // namespace Platform
