// The in-place level transition on the shipped game: three levels in a row with one input script,
// the next level put at the end of the last one, and after each hand-over one level left.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/LevelData.h"
#include "game/Setting.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/combat/BulletManager.h"
#include "run/combat/Opponent.h"
#include "run/combat/OpponentManager.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelResults.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Levels::LevelResult;
using Gravik::Levels::LevelResults;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using EndTypes = LevelSceneBase::EndTypes;

namespace {

class LevelTransitionTest : public Testing::EngineTest {
protected:
    LevelTransitionTest() {
        NimbGame::Games::Setting::SetTransiLevel(true);
        LevelSceneBase::SetAutoLoading(true);
    }
    ~LevelTransitionTest() override {
        // Both switches are the game's statics: the next test starts as a fresh game would.
        NimbGame::Games::Setting::SetTransiLevel(false);
        LevelSceneBase::SetAutoLoading(true);
    }

    void Boot() {
        // Nobody taps an ad's CLOSE in a scripted run: the stand-in closes its own after its timer.
        std::ofstream(dataDir.File("debug-ads.json")) << R"({"autoClose": 0})";
        RestartEngine();
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }
    void PlayScript(const std::string& name) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Load(Testing::RepoContent() + "/scripts/" + name, script, error)) << error;
        GetEngine().Get<InputSystem>().PlayScript(std::move(script));
    }
    /// Every level component alive (destroyed ones excluded).
    static std::vector<LevelSceneDefault*> Levels() {
        std::vector<LevelSceneDefault*> all, alive;
        Engine::Current().FindObjectsOfType(all, true);
        for (LevelSceneDefault* l : all)
            if (!l->IsDestroying()) alive.push_back(l);
        return alive;
    }
};

TEST_F(LevelTransitionTest, ThreeLevelsInARowEachHandOverLeavesOneLevel) {
    LogCapture log;
    Boot();
    PlayScript("ThreeLevelsTransition.json");
    LevelResults results;
    int most = 0, placedChecks = 0;
    float together = 0, longestTogether = 0;
    std::vector<std::string> playing;
    for (int frame = 0; frame < 60 * 200 && results.Results().size() < 3; ++frame) {
        Step();
        std::vector<LevelSceneDefault*> alive = Levels();
        most = std::max(most, static_cast<int>(alive.size()));
        if (alive.size() == 2) {
            // Game time: an ad between the levels holds it (and the hand-over with it).
            together += GetEngine().TimeData().deltaTime;
            longestTogether = std::max(longestTogether, together);
            // The next level stands where the old one said it would.
            LevelSceneDefault* next = LevelSceneDefault::Instance();
            LevelSceneDefault* old = alive[0] == next ? alive[1] : alive[0];
            if (next && next->State() != LevelSceneBase::States::Load && old->nextLevelTransform.Get()) {
                Vec3 d = next->GetTransform().Position() - old->nextLevelTransform->Position();
                EXPECT_LT(glm::length(d), 1e-3f) << next->GetGameObject().Name();
                ++placedChecks;
            }
        } else {
            together = 0;
        }
        LevelSceneDefault* current = LevelSceneDefault::Instance();
        if (current && current->State() == LevelSceneBase::States::Play &&
            (playing.empty() || playing.back() != current->GetGameObject().Name())) {
            playing.push_back(current->GetGameObject().Name());
            // Each hand-over leaves one level: its objects, and only its opponents registered.
            EXPECT_EQ(alive.size(), 1u) << current->GetGameObject().Name();
            for (const auto& ref : Gravik::Opponents::OpponentManager::Instance()->Opponents())
                if (auto* o = ref.Get()) {
                    EXPECT_EQ(o->Level(), current) << o->GetGameObject().Name();
                }
        }
    }
    ASSERT_EQ(results.Results().size(), 3u);
    EXPECT_EQ(results.Results()[0].levelName, "Level01");
    EXPECT_EQ(results.Results()[1].levelName, "Level02");
    EXPECT_EQ(results.Results()[2].levelName, "Level03");
    EXPECT_EQ(results.Results()[0].endType, EndTypes::Win);
    EXPECT_EQ(results.Results()[1].endType, EndTypes::Win);
    EXPECT_EQ(playing.size(), 3u);
    EXPECT_EQ(most, 2) << "two levels at once during a hand-over, never more";
    EXPECT_GT(placedChecks, 0);
    // Loading, 0.5 s, the camera flight (2 s) and the wait before the old level goes (1 s).
    EXPECT_GE(longestTogether, 3.5f);
    EXPECT_LE(longestTogether, 5.0f);
    EXPECT_EQ(log.Count("handed over in place; removed"), 2);
    // No curtain load in between: Level02 and Level03 came by hand-over, and the won Level03 starts
    // loading Level04 beside it in the very frame its result is in.
    EXPECT_EQ(results.Results()[2].endType, EndTypes::Win);
    EXPECT_EQ(log.Count("Game: loading level"), 4) << "no curtain load in between";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(LevelTransitionTest, WhileTwoLevelsExistTheOldOneIgnoresTheNewOnesPlay) {
    Boot();
    PlayScript("Level01Win.json");
    LevelSceneDefault* first = nullptr;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        if (!first) first = LevelSceneDefault::Instance();
        if (Levels().size() == 2 && LevelSceneDefault::Instance() != first) break;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Levels().size(), 2u);
    LevelSceneDefault* next = LevelSceneDefault::Instance();
    ASSERT_NE(next, first);
    Gravik::Games::PlayerController* oldHead = first->PlayerController();
    ASSERT_NE(oldHead, nullptr);
    const Vec3 before = oldHead->GetTransform().Position();
    const float oldDistance = oldHead->OnSplineDistance();
    // The player is quick: the next level's intro is continued, and played, while the old level
    // is still there.
    next->GoToIntro();
    auto& input = GetEngine().Get<InputSystem>();
    for (int i = 0; i < 120 && next->State() != LevelSceneBase::States::Play; ++i) {
        input.FeedFinger(3, TouchPhase::Began, 540, 600);
        Step(2);
        input.FeedFinger(3, TouchPhase::Ended, 540, 600);
        Step(2);
    }
    ASSERT_EQ(next->State(), LevelSceneBase::States::Play);
    ASSERT_EQ(Levels().size(), 2u) << "the old level is still there";
    input.FeedFinger(4, TouchPhase::Began, 200, 600);
    Step(30);
    EXPECT_EQ(oldHead->GetTransform().Position(), before) << "the old head never steps on the new track";
    EXPECT_EQ(oldHead->OnSplineDistance(), oldDistance) << "nor moves along any track";
    ASSERT_NE(next->PlayerController(), nullptr);
    EXPECT_TRUE(next->PlayerController()->FingerOnScreen());
}

} // namespace
