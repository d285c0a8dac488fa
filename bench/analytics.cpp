// What a session keeps per level number it plays, outside the level itself: the analytics level
// event (one per number, never dropped) and the progression's choice of level for the number.
// Boots the game scene, then asks for N level numbers (100,000 unless a count is given) as a
// long session does, and prints the heap each keeps per level number.
#include "services/Analytics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "game/Game.h"
#include "game/LevelProgression.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/Heap.h"

using namespace Platform;
using BrelkTools::PlimoManager::Analytics;

namespace {

using Bench::HeapInUse;

} // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Error);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (count < 1) {
        std::fprintf(stderr, "bench_analytics: expected a count of level numbers, got %d\n", count);
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("gravik-bench-analytics-{}", ::getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    int status = 0;
    {
        EngineConfig config;
        config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
        config.dataPath = data.string();
        Engine engine(config);
        NimbGame::Games::Game* game = nullptr;
        if (!StartupHooks::RunAll(engine) || !engine.Scenes().LoadScene("Game") ||
            !(game = NimbGame::Games::Game::Instance()) || !game->GetLevelProgression()) {
            std::fprintf(stderr, "bench_analytics: the game scene does not start\n");
            return 1;
        }
        const NimbGame::Levels::LevelProgression& progression = *game->GetLevelProgression();

        // As each level's end of loading does: the event of the player's level number with the
        // chosen level's analytics id.
        const long beforeEvents = HeapInUse();
        for (int number = 0; number < count; ++number) {
            const NimbGame::Levels::LevelData* level = progression.GetLevel(number);
            if (!level) status = 1;
            Analytics::GetLevel(number, fmt::format("Level{:02}", number % 20 + 1));
        }
        const long both = HeapInUse() - beforeEvents;
        // The progression alone, over numbers it has not seen yet.
        const long beforeChoices = HeapInUse();
        for (int number = count; number < 2 * count; ++number) (void)progression.GetLevel(number);
        const long choices = HeapInUse() - beforeChoices;
        std::printf("analytics: %d level events and level choices keep %ld kB of heap, %.1f bytes a level "
                    "number\n",
                    count, both / 1024, static_cast<double>(both) / count);
        std::printf("analytics: of which the level choices %.1f bytes a number and the level events %.1f\n",
                    static_cast<double>(choices) / count, static_cast<double>(both - choices) / count);
        if (Engine::Current().Get<BrelkTools::PlimoManager::AnalyticsCache>().LevelCount() !=
            static_cast<std::size_t>(count))
            status = 1;
    }
    std::filesystem::remove_all(data);
    return status;
}
