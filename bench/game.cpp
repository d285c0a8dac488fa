// Game framework: loading a level through the game (call to OnLevelLoadEnd), saving and loading
// the player's profile.
#include "game/Game.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "game/PlayerProgress.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
using NimbGame::Games::Game;

namespace {

// Returns a folder that exists and is empty. The process id keeps parallel runs apart, and
// removing first clears what an earlier process with the same id left. Calling it twice with one
// name in a process wipes the first folder.
std::filesystem::path TempFolder(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / fmt::format("gravik-bench-{}-{}", name, ::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read straight away.
    std::ofstream(file) << text;
}

// A level of `objects` objects: the level root, then rows of props with children.
std::string LevelScene(int objects) {
    std::string out = R"({"objects": [{"id": 1, "name": "Level", "components": [)"
                      R"({"type": "NimbGame.Levels.LevelScenes.LevelScene"}]})";
    // Id 1 is the level root, which is also why one object already counts as made. Both counters
    // advance together, so ids stay unique and without gaps.
    int id = 2;
    int made = 1;
    while (made < objects) {
        // A row counts itself plus up to nine children, and the extra 1 reserves the row's own
        // place. For 500 objects, 49 full rows bring the total to 491, then the last row gets
        // min(9, 8) = 8 children and the count ends at exactly 500.
        int children = std::min(9, objects - made - 1);
        out += fmt::format(R"(, {{"id": {}, "name": "Row {}", "position": [0, 0, {}], "children": [)", id, id,
                           made);
        ++id;
        ++made;
        for (int c = 0; c < children; ++c, ++id, ++made)
            out += fmt::format(R"({}{{"id": {}, "name": "Prop", "position": [{}, 0, 0]}})", c ? ", " : "", id,
                               c);
        out += "]}";
    }
    return out + "]}";
}

void BM_LevelLoadThroughGame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::filesystem::path content = TempFolder("content");
    std::filesystem::path data = TempFolder("data");
    Write(content / "scenes/Game.scene.json",
          R"({"objects": [{"id": 1, "name": "Game", "components": [{"type": "NimbGame.Games.Game"}]}]})");
    // The three files are tied by name: the "sceneName" in the level data below is this scene
    // file's stem.
    Write(content / "levels/Big.scene.json", LevelScene(objects));
    Write(content / "resources/Big.json",
          R"({"type": "Gravik.Levels.LevelDataDefault", "sceneName": "Big"})");

    LogCapture quiet;
    EngineConfig config;
    config.contentPath = content.string();
    config.dataPath = data.string();
    Engine engine(config);
    StartupHooks::RunAll(engine);
    engine.Scenes().LoadScene("Game");
    // The instance is dereferenced at once, so the "Game" scene must already have created its Game
    // component when LoadScene returns.
    Game& game = *Game::Instance();
    // Loaded once, before timing, and reused by every pass; reading the level data file is not
    // part of the measured time.
    auto* level = engine.Assets().Load<NimbGame::Levels::LevelData>("resources/Big.json");

    std::int64_t frames = 0;
    for (auto _ : state) {
        bool loaded = false;
        auto start = std::chrono::steady_clock::now();
        // The callback writes to a local by reference, which is sound because the loop below does
        // not leave the scope until it has fired. Frames are run by hand here, as nothing else
        // advances the engine.
        game.LoadLevel(*level, true, [&] { loaded = true; });
        while (!loaded) {
            engine.Frame(1.0f / 60.0f);
            ++frames;
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        // Hands over the time measured above; it counts because the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(engine.Objects().size());
    std::filesystem::remove_all(content);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelLoadThroughGame)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

// Declare it before the engine that uses it: locals are destroyed in reverse, so the engine shuts
// down first and the folder is deleted afterwards.
struct ProfileFixture {
    std::filesystem::path data = TempFolder("profile");
    EngineConfig Config() const {
        EngineConfig c;
        c.dataPath = data.string();
        c.volatilePrefs = true;
        return c;
    }
    ~ProfileFixture() { std::filesystem::remove_all(data); }
};

void BM_ProfileSave(benchmark::State& state) {
    ProfileFixture fixture;
    Engine engine(fixture.Config());
    auto progress = NimbGame::Saves::PlayerProgress::Create("DefaultPlayerProgress");
    for (auto _ : state) {
        // Changing the level before each save gives every pass new content to write instead of the
        // same profile again.
        progress->IncrementLevel(1);
        if (!progress->Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    ProfileFixture fixture;
    Engine engine(fixture.Config());
    auto progress = NimbGame::Saves::PlayerProgress::Create("DefaultPlayerProgress");
    // Puts a profile on disk first, so that each timed Load has a file to read.
    progress->ResetLevel(42);
    progress->Save();
    for (auto _ : state) {
        if (!progress->Load()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(progress->Level());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
