// The level report over a long run: an idle player plays N levels (10,000 unless a count is given)
// of the shipped progression headless in one process with a report attached, as `gravik
// --headless --levels 1-N --player idle --report FILE` plays them. Prints the heap in use and the
// resident memory after level 20 and after the last level, then the time and the size of the
// report written at the end. `bench_report N none` plays the same levels without a report, to tell
// the report's share from what the rest of the game keeps per level.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "design/Bot.h"
#include "design/LevelRange.h"
#include "design/LevelReport.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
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

} // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Error);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const bool withReport = !(argc > 2 && std::string(argv[2]) == "none");
    if (count < 21) {
        std::fprintf(stderr, "bench_report: expected a count of levels above 20, got %d\n", count);
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("gravik-bench-report-{}", ::getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    int status = 0;
    {
        EngineConfig config;
        config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        config.dataPath = data.string();
        config.seed = 12345;
        Engine engine(config);
        if (!StartupHooks::RunAll(engine) || !engine.Scenes().LoadScene("Game")) {
            std::fprintf(stderr, "bench_report: the game scene does not start\n");
            return 1;
        }
        std::optional<Gravik::Bot::LevelReport> report;
        if (withReport) {
            report.emplace();
            report->SetPlayer("idle", 1);
        }
        Gravik::Bot::LevelRange range(1, count);
        Gravik::Bot::Bot player(engine, Gravik::Bot::Bot::Style::Idle);
        long heapAt20 = -1, rssAt20 = -1;
        const long cap = 60L * 120 * count;
        const auto start = std::chrono::steady_clock::now();
        for (long frame = 0; !range.Done() && frame < cap; ++frame) {
            engine.Frame(1.0f / 60.0f);
            if (heapAt20 < 0 && range.Ended() >= 20) {
                heapAt20 = HeapInUseKb();
                rssAt20 = StatusKb("VmRSS:");
            }
        }
        const double playSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long heapEnd = HeapInUseKb(), rssEnd = StatusKb("VmRSS:");
        std::printf("report soak: %d levels played by an idle player%s in %.1f s wall (%.2f ms per level)\n",
                    range.Ended(), withReport ? "" : " without a report", playSeconds,
                    1000 * playSeconds / std::max(1, range.Ended()));
        std::printf("report soak: heap in use %ld kB after level 20, %ld kB after level %d: %+ld kB\n",
                    heapAt20, heapEnd, range.Ended(), heapEnd - heapAt20);
        std::printf(
            "report soak: resident memory %ld kB after level 20, %ld kB after level %d: %+ld kB, peak "
            "%ld kB\n",
            rssAt20, rssEnd, range.Ended(), rssEnd - rssAt20, StatusKb("VmHWM:"));
        const std::string path = (data / "report.json").string();
        const auto written = std::chrono::steady_clock::now();
        if (report && !report->Write(path)) status = 1;
        std::error_code ec;
        if (report)
            std::printf("report soak: report of %zu levels written in %.2f s, %.1f MB (chart %.0f kB)\n",
                        report->LevelCount(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count(),
                        static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6,
                        static_cast<double>(
                            std::filesystem::file_size(Gravik::Bot::LevelReport::ChartPath(path), ec)) /
                            1e3);
        if (!range.Done()) status = 1;
        // Beyond 2 MB of growth the report (or anything else) keeps something per level.
        if (heapEnd - heapAt20 > 2048) status = 1;
    }
    std::filesystem::remove_all(data);
    return status;
}
