// The built-in player on the shipped progression, headless in one process as `gravik --headless
// --bot --levels` plays it. Prints, for the levels of the progression played once each, the game
// time, the wall time, the real-time factor, the allocations per play frame and the peak memory;
// then a soak of many levels in a row (1,000 unless a count is given), how much the resident memory
// grew from its tenth level to its last, and the wall time per level and the heap in use near its
// start and at its end.
#include "design/Bot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "design/LevelRange.h"
#include "design/LevelReport.h"
#include "game/Game.h"
#include "game/LevelProgression.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "run/flow/LevelSceneBase.h"
#include "run/level/LevelResults.h"
#include "support/AllocationCounter.h"
#include "support/Heap.h"

using namespace Platform;

namespace {

// Kilobytes of the process's resident memory now ("VmRSS") or at its peak ("VmHWM").
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size() + 1);
    return -1;
}

long HeapInUseKb() {
    return Bench::HeapInUse() / 1024;
}

struct Played {
    int levels = 0, won = 0;
    double gameSeconds = 0, wallSeconds = 0;
    long frames = 0, playFrames = 0;
    std::size_t playAllocations = 0;
    long rssAfterTenthKb = -1, rssEndKb = -1;
    // Heap in use as each level ends, averaged over the same two windows (levels differ in what
    // they load; a window evens that out).
    double earlyHeapKb = 0, lateHeapKb = 0;
    // Wall seconds per level over a window of levels just after the tenth and over the last ones.
    int window = 0;
    double earlySecondsPerLevel = 0, lateSecondsPerLevel = 0;
    bool finished = false;
    std::string lost; ///< " 12 (Level12)" for each level lost
};

// Distinct levels of the progression: the highest level number at which one first comes up.
int ProgressionSpan(Engine& engine) {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    NimbGame::Levels::LevelProgression* progression = game ? game->GetLevelProgression() : nullptr;
    if (!progression) return 0;
    int entries = 0, lastMin = 0;
    for (const auto& loop : progression->Loops()) {
        lastMin = std::max(lastMin, loop.LevelMin());
        for (const auto& step : loop.steps) entries += static_cast<int>(step.levels.size());
    }
    std::set<std::string> seen;
    int span = 0;
    for (int index = 0; index < lastMin + 2 * entries + 1; ++index)
        if (auto* level = progression->GetLevel(index); level && seen.insert(level->Name()).second)
            span = index + 1;
    (void)engine;
    return span;
}

Played Play(int count, bool wholeProgression) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("gravik-bench-bot-{}-{}", ::getpid(), count);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Played played;
    {
        EngineConfig config;
        config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        config.dataPath = data.string();
        config.seed = 12345;
        config.outcomeOnly = true;
        Engine engine(config);
        if (!StartupHooks::RunAll(engine) || !engine.Scenes().LoadScene("Game")) {
            std::fprintf(stderr, "bench_bot: the game scene does not start\n");
            return played;
        }
        if (wholeProgression) count = ProgressionSpan(engine);
        played.levels = count;
        // The soak keeps no report: its curves would be memory the game itself does not hold.
        std::optional<Gravik::Bot::LevelReport> report;
        if (wholeProgression) report.emplace();
        Gravik::Levels::LevelResults results;
        Gravik::Bot::LevelRange range(1, count);
        Gravik::Bot::Bot bot(engine);
        constexpr float frame = 1.0f / 60.0f;
        const long cap = 60L * 120 * count;
        // The soak's windows: as many levels as fit twice after the tenth, at most 100.
        const int window = wholeProgression ? 0 : std::min(100, (count - 10) / 2);
        played.window = window;
        int lastEnded = 0;
        auto start = std::chrono::steady_clock::now();
        auto earlyStart = start, lateStart = start;
        while (!range.Done() && played.frames < cap) {
            auto* level = Gravik::Levels::LevelSceneBase::Instance();
            bool inPlay = level && level->State() == Gravik::Levels::LevelSceneBase::States::Play;
            std::size_t before = Bench::Allocations();
            engine.Frame(frame);
            ++played.frames;
            if (inPlay) {
                ++played.playFrames;
                played.playAllocations += Bench::Allocations() - before;
            }
            if (played.rssAfterTenthKb < 0 && range.Ended() >= 10) {
                played.rssAfterTenthKb = StatusKb("VmRSS:");
                earlyStart = std::chrono::steady_clock::now();
            }
            if (window > 0 && range.Ended() != lastEnded) {
                lastEnded = range.Ended();
                auto now = std::chrono::steady_clock::now();
                if (lastEnded > 10 && lastEnded <= 10 + window)
                    played.earlyHeapKb += static_cast<double>(HeapInUseKb()) / window;
                if (lastEnded > count - window)
                    played.lateHeapKb += static_cast<double>(HeapInUseKb()) / window;
                if (lastEnded == 10 + window)
                    played.earlySecondsPerLevel =
                        std::chrono::duration<double>(now - earlyStart).count() / window;
                if (lastEnded == count - window) lateStart = now;
                if (lastEnded == count)
                    played.lateSecondsPerLevel =
                        std::chrono::duration<double>(now - lateStart).count() / window;
            }
        }
        played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played.gameSeconds = engine.TimeData().time;
        played.rssEndKb = StatusKb("VmRSS:");
        played.finished = range.Done();
        for (const auto& r : results.Results()) {
            if (r.endType == Gravik::Levels::LevelSceneBase::EndTypes::Win)
                ++played.won;
            else
                played.lost += fmt::format(" {} ({})", r.levelNumber, r.levelName);
        }
    }
    std::filesystem::remove_all(data);
    return played;
}

void Print(const char* what, const Played& p) {
    std::printf("%-28s %4d levels, %4d won: %9.1f s game in %7.2f s wall: %6.0fx real time, %ld frames, "
                "%.1f allocations per play frame\n",
                what, p.levels, p.won, p.gameSeconds, p.wallSeconds, p.gameSeconds / p.wallSeconds, p.frames,
                p.playFrames > 0 ? static_cast<double>(p.playAllocations) / static_cast<double>(p.playFrames)
                                 : 0.0);
    if (!p.lost.empty()) std::printf("%-28s lost:%s\n", "", p.lost.c_str());
}

} // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Error);
    int soak = argc > 1 ? std::atoi(argv[1]) : 1000;
    int status = 0;
    Played progression = Play(0, true);
    // Nothing to measure when the game does not start (the reason is on the line above).
    if (progression.frames == 0) return 1;
    Print("bot, progression once", progression);
    std::printf("%-28s %ld kB peak resident memory\n", "", StatusKb("VmHWM:"));
    if (!progression.finished || progression.won != progression.levels) status = 1;
    if (soak >= 10) {
        Played p = Play(soak, false);
        Print(fmt::format("bot, soak of {} levels", soak).c_str(), p);
        std::printf(
            "%-28s resident memory %ld kB after level 10, %ld kB after level %d: %+ld kB, peak %ld kB\n", "",
            p.rssAfterTenthKb, p.rssEndKb, soak, p.rssEndKb - p.rssAfterTenthKb, StatusKb("VmHWM:"));
        if (p.window > 0)
            std::printf(
                "%-28s levels 11-%d: %.3f s wall per level, heap in use %.0f kB; levels %d-%d: %.3f s, "
                "%.0f kB (%+.0f kB)\n",
                "", 10 + p.window, p.earlySecondsPerLevel, p.earlyHeapKb, soak - p.window + 1, soak,
                p.lateSecondsPerLevel, p.lateHeapKb, p.lateHeapKb - p.earlyHeapKb);
        if (!p.finished) status = 1;
    }
    return status;
}
