/*
 * Keeps one temporary folder tree and at most one engine for the whole process. The first call
 * that needs either builds the tree: a content folder of links beside a real fuzz/ folder, and a
 * data folder. A fresh engine replaces the last one but reuses the same folders, so a file written
 * for one input stays until it is overwritten or the process exits normally.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Fuzz {

namespace {
namespace fs = std::filesystem;

struct State {
    std::string root;
    std::string content;
    std::string data;
    std::unique_ptr<Platform::Engine> engine;
    ~State() {
        // The engine goes first, while its folders still exist: as a member it would otherwise
        // outlive this body. remove_all then deletes the links themselves, not the content they
        // point to.
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

State& TheState() {
    static State state;
    if (state.root.empty()) {
        std::string pattern = (fs::temp_directory_path() / "gravik-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
        state.root = pattern;
        state.content = state.root + "/content";
        state.data = state.root + "/data";
        fs::create_directories(state.content + "/fuzz");
        fs::create_directories(state.data);
        for (const auto& entry : fs::directory_iterator(std::string(GRAVIK_SOURCE_DIR) + "/content"))
            fs::create_directory_symlink(entry.path(),
                                         state.content + "/" + entry.path().filename().string());
    }
    return state;
}
} // namespace

Platform::Engine& FreshEngine() {
    State& s = TheState();
    // Without this, make_unique would construct the second engine while the first was still alive.
    s.engine.reset();
    // Loaders log every refusal; a fuzz run makes millions of them.
    Platform::Log::SetLevel(Platform::LogLevel::None);
    Platform::EngineConfig config;
    config.contentPath = s.content;
    config.dataPath = s.data;
    config.volatilePrefs = true;
    s.engine = std::make_unique<Platform::Engine>(config);
    return *s.engine;
}

void DropEngine() {
    TheState().engine.reset();
}

std::string WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    State& s = TheState();
    std::string relative = "fuzz/" + std::string(name);
    std::ofstream out(s.content + "/" + relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write the input file");
    return relative;
}

const std::string& DataFolder() {
    return TheState().data;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz finding: %s\n", message.c_str());
    std::abort();
}

} // namespace Fuzz
