/*
 * Keeps two process-wide registries, the backends and the start-up hooks, and supplies the
 * headless backend. Create and DefaultName choose from the first; RunAll walks the second in order
 * and stops after the first hook that reports an error. An empty error line means no error, which
 * is how the report functions signal RunAll. Both lists are created on first use, so static
 * initialisers can register in whatever order they run.
 */
#include "platform/engine/Backend.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {
struct BackendEntry {
    std::string name;
    int priority;
    Backends::Factory factory;
    std::function<bool()> available;
};
std::vector<BackendEntry>& BackendList() {
    static std::vector<BackendEntry>* list = new std::vector<BackendEntry>();
    return *list;
}
struct HookEntry {
    int order;
    std::string name;
    std::function<void(Engine&)> hook;
};
std::vector<HookEntry>& HookList() {
    static std::vector<HookEntry>* list = new std::vector<HookEntry>();
    return *list;
}
std::string& UsageErrorLine() {
    static std::string line;
    return line;
}
bool& UsageErrorWasLogged() {
    static bool logged = false;
    return logged;
}

// The headless backend: no window, a fixed frame time, nothing to show.
class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool Start(Engine& engine, const AppOptions& options) override {
        int w = options.screenWidth > 0 ? options.screenWidth : 1080;
        int h = options.screenHeight > 0 ? options.screenHeight : 1920;
        engine.ScreenData().Set(w, h, options.dpi > 0 ? options.dpi : 440.0f);
        // An fps of 0 or less keeps the default of 1/60 second; 50 gives 0.02.
        if (options.fps > 0) frameTime = 1.0f / options.fps;
        return true;
    }
    bool PollEvents(Engine&) override { return true; }
    float FrameDelta() override { return frameTime; }
    void EndFrame(Engine&) override {}
    void Stop(Engine&) override {}

private:
    float frameTime = 1.0f / 60.0f;
};

const bool headlessRegistered = [] {
    Backends::Register(
        "headless", 0, [] { return std::make_unique<HeadlessBackend>(); }, [] { return true; });
    return true;
}();
} // namespace

void Backends::Register(std::string name, int priority, Factory factory, std::function<bool()> available) {
    BackendList().push_back({std::move(name), priority, std::move(factory), std::move(available)});
}

// Availability is not checked here, so a backend asked for by name is made even where DefaultName
// would pass over it.
std::unique_ptr<Backend> Backends::Create(const std::string& name) {
    for (auto& e : BackendList())
        if (e.name == name) return e.factory();
    return nullptr;
}

std::string Backends::DefaultName() {
    const BackendEntry* best = nullptr;
    // The priority test comes first, so available() runs only for an entry that would beat the
    // current best. On equal priority the earlier entry stays.
    for (auto& e : BackendList())
        if ((!best || e.priority > best->priority) && e.available()) best = &e;
    return best ? best->name : "headless";
}

std::vector<std::string> Backends::Names() {
    std::vector<std::string> names;
    for (auto& e : BackendList()) names.push_back(e.name);
    return names;
}

// An entry goes after those with the same order and name. With (5, "b") and (9, "a") listed, (5,
// "c") lands between them.
void StartupHooks::Add(int order, std::string name, std::function<void(Engine&)> hook) {
    auto& list = HookList();
    // Equal orders run by name, so the order never depends on which object file the linker
    // initialised first.
    auto at = std::upper_bound(list.begin(), list.end(), std::pair<int, const std::string&>(order, name),
                               [](const std::pair<int, const std::string&>& key, const HookEntry& h) {
                                   return key.first != h.order ? key.first < h.order : key.second < h.name;
                               });
    list.insert(at, {order, std::move(name), std::move(hook)});
}

// Hooks must not call Add while this runs, since an insertion can invalidate the loop's iterators.
bool StartupHooks::RunAll(Engine& engine) {
    UsageErrorLine().clear();
    UsageErrorWasLogged() = false;
    for (auto& h : HookList()) {
        Log::Debug("Startup: {}", h.name);
        h.hook(engine);
        if (!UsageErrorLine().empty()) return false;
    }
    return true;
}

// The first report wins. Empty text is replaced, because RunAll would take an empty line for
// success.
void StartupHooks::ReportUsageError(std::string line) {
    if (UsageErrorLine().empty())
        UsageErrorLine() = line.empty() ? std::string("start-up failed") : std::move(line);
}

// The logged flag is set only together with the line, so it describes the report that was kept.
void StartupHooks::ReportContentError(std::string file) {
    if (!UsageErrorLine().empty()) return;
    UsageErrorLine() = file.empty() ? std::string("a content file is unusable") : std::move(file);
    UsageErrorWasLogged() = true;
}

bool StartupHooks::UsageErrorLogged() {
    return UsageErrorWasLogged();
}

const std::string& StartupHooks::UsageError() {
    return UsageErrorLine();
}

} // namespace Platform
