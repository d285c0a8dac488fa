// Every shipped level, played headless from the shipped game scene by two simple players fed
// through the input system as a finger: one who holds the finger still, one who weaves. Each run
// must come to a result: no block may keep the crowd's head for good.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/LevelData.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "run/crowd/PlayerController.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Levels::LevelResults;
using Gravik::Levels::LevelSceneDefault;
using NimbGame::Games::Game;
using States = Gravik::Levels::LevelSceneBase::States;

namespace {

enum class Player { HeldStill, Weaving };

struct LevelRun {
    int level;
    Player player;
};

std::string Name(const ::testing::TestParamInfo<LevelRun>& info) {
    return fmt::format("Level{:02}{}", info.param.level,
                       info.param.player == Player::HeldStill ? "HeldStill" : "Weaving");
}

class LevelsEndTest : public Testing::EngineTest, public ::testing::WithParamInterface<LevelRun> {
protected:
    static constexpr std::int64_t finger = 7;
    static constexpr float heldAt = 0.3f; // share of the screen height

    // The player's finger for this frame: down on the intro a moment after it shows, then held
    // (still, or dragged to 0.5 + 0.2 sin(1.1 t) of the screen width, t in seconds since it
    // went down) until the level has its result.
    void Feed(Player player) {
        LevelSceneDefault* level = LevelSceneDefault::Instance();
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        InputSystem& input = GetEngine().Get<InputSystem>();
        if (!down) {
            if (!level || level->State() != States::Intro) {
                introAt = -1;
                return;
            }
            if (introAt < 0) introAt = GetEngine().TimeData().time;
            if (GetEngine().TimeData().time - introAt < 1.5) return;
            input.FeedFinger(finger, TouchPhase::Began, 0.5f * w, heldAt * h);
            down = true;
            downAt = GetEngine().TimeData().time;
            return;
        }
        if (player == Player::HeldStill) return;
        const float t = static_cast<float>(GetEngine().TimeData().time - downAt);
        input.FeedFinger(finger, TouchPhase::Moved, (0.5f + 0.2f * std::sin(1.1f * t)) * w, heldAt * h);
    }

    bool down = false;
    double introAt = -1, downAt = 0;
};

TEST_P(LevelsEndTest, TheRunComesToAResult) {
    const LevelRun run = GetParam();
    // Nobody taps an ad's CLOSE here: the stand-in closes its own.
    std::ofstream(dataDir.File("debug-ads.json")) << R"({"autoClose": 0})";
    RestartEngine();
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    ASSERT_NE(Game::Instance(), nullptr);
    Game::Instance()->GetPlayerProgress().ResetLevel(run.level - 1);
    LevelResults results;
    const int most = 240 * 60; // four minutes of play at most
    int frame = 0;
    for (; frame < most && results.Results().empty(); ++frame) {
        Feed(run.player);
        Step();
    }
    ASSERT_EQ(results.Results().size(), 1u)
        << "no result after " << most / 60 << " s; the head stands at "
        << (LevelSceneDefault::Instance() && LevelSceneDefault::Instance()->PlayerController()
                ? LevelSceneDefault::Instance()->PlayerController()->OnSplineDistance()
                : -1.0f);
    EXPECT_EQ(results.Results()[0].levelName, fmt::format("Level{:02}", run.level));
}

// Every level file shipped: content/levels/LevelNN.scene.json.
std::vector<LevelRun> AllRuns() {
    std::vector<LevelRun> runs;
    int levels = 0;
    while (std::filesystem::exists(
        fmt::format("{}/levels/Level{:02}.scene.json", Testing::RepoContent(), levels + 1)))
        ++levels;
    for (int level = 1; level <= levels; ++level)
        for (Player player : {Player::HeldStill, Player::Weaving}) runs.push_back({level, player});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsEndTest, ::testing::ValuesIn(AllRuns()), Name);

} // namespace
