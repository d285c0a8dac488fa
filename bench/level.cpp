// Whole levels played headless, as `gravik --headless --input-script` plays them: the game scene
// boots, the shipped level runs from its curtain to its result under the shipped input script, and
// the run goes on until the next level is in its intro. Prints the game time played, the wall time
// it took, the real-time factor and the heap allocations per frame of the play phase.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "run/flow/LevelSceneBase.h"
#include "run/level/LevelResults.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

struct Played {
    double gameSeconds = 0;
    double wallSeconds = 0;
    int frames = 0;
    int playFrames = 0;
    std::size_t playAllocations = 0;
    std::string result;
    bool finished = false;
};

Played PlayOnce(const std::string& script, int run) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("gravik-bench-level-{}-{}", ::getpid(), run);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Played played;
    {
        EngineConfig config;
        config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        config.dataPath = data.string();
        config.seed = 1;
        Engine engine(config);
        InputScript input;
        std::string error;
        if (!InputScript::Load(config.contentPath + "/" + script, input, error)) {
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
            return played;
        }
        if (!StartupHooks::RunAll(engine) || !engine.Scenes().LoadScene("Game")) {
            std::fprintf(stderr, "bench_level: the game scene does not start\n");
            return played;
        }
        engine.Get<InputSystem>().PlayScript(std::move(input));
        Gravik::Levels::LevelResults levels;
        constexpr float frame = 1.0f / 60.0f;
        auto start = std::chrono::steady_clock::now();
        while (played.frames < 60 * 600) {
            bool inPlay = Gravik::Levels::LevelSceneBase::Instance() &&
                          Gravik::Levels::LevelSceneBase::Instance()->State() ==
                              Gravik::Levels::LevelSceneBase::States::Play;
            std::size_t before = Bench::Allocations();
            engine.Frame(frame);
            if (inPlay && played.playFrames++ > 60) played.playAllocations += Bench::Allocations() - before;
            ++played.frames;
            if (levels.NextLevelReady() && !engine.Get<InputSystem>().ScriptPlaying()) {
                played.finished = true;
                break;
            }
        }
        played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played.gameSeconds = engine.TimeData().time;
        if (!levels.Results().empty()) {
            const auto& r = levels.Results().front();
            played.result =
                fmt::format("{} {}, crowd {}, killed {}%, {:.2f} s of play", r.levelName,
                            r.endType == Gravik::Levels::LevelSceneBase::EndTypes::Win ? "Win" : "Lose",
                            r.crowd, r.killedPercent, r.seconds);
        }
    }
    std::filesystem::remove_all(data);
    return played;
}

} // namespace

int main() {
    Log::SetLevel(LogLevel::Warning);
    const char* scripts[] = {"scripts/Level01Win.json", "scripts/Level01Lose.json"};
    int status = 0;
    for (const char* script : scripts) {
        // The first run warms the caches (content files, shaders of nothing: headless); the best
        // of three is reported.
        Played best;
        for (int run = 0; run < 3; ++run) {
            Played p = PlayOnce(script, run);
            if (!p.finished) {
                std::printf("%s: the level did not finish within 600 s of game time\n", script);
                status = 1;
                break;
            }
            if (run == 0 || p.wallSeconds < best.wallSeconds) best = p;
        }
        if (!best.finished) continue;
        std::printf("%-26s %-48s %7.2f s game in %7.4f s wall: %6.0fx real time, %d frames, "
                    "%.2f allocations per play frame\n",
                    script, best.result.c_str(), best.gameSeconds, best.wallSeconds,
                    best.gameSeconds / best.wallSeconds, best.frames,
                    best.playFrames > 61 ? static_cast<double>(best.playAllocations) / (best.playFrames - 61)
                                         : 0.0);
    }
    return status;
}
