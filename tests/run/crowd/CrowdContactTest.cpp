// The crowd running into opponents on a level built in code from the shipped crowd member and
// opponent templates.
#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "run/RunFixture.h"
#include "run/combat/Opponent.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/InteractableFinal.h"

using namespace Platform;
using Gravik::Games::PlayerVisual;
using Gravik::Interactables::InteractableFinal;
using Gravik::Opponents::Opponent;
using States = Gravik::Levels::LevelSceneDefault::States;

namespace {

class CrowdContactTest : public Testing::RunTest {
protected:
    void CrowdLevel(int members, float spacing = 1) {
        MakeLevel({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)}, false);
        controller->distanceBetweenPlayer = spacing;
        GameObject* member = GetEngine().Assets().LoadPrefab("prefabs/CrowdMember.prefab.json");
        ASSERT_NE(member, nullptr);
        controller->defaultPlayerVisual = member->GetComponent<PlayerVisual>();
        Step(3);
        ASSERT_EQ(level->State(), States::Play);
        for (int i = 1; i < members; ++i) controller->AddPlayer();
    }

    GameObject& Place(const char* prefab, const Vec3& at) {
        GameObject* original = GetEngine().Assets().LoadPrefab(prefab);
        EXPECT_NE(original, nullptr);
        GameObject& copy = Instantiate(*original, &level->GetTransform(), at);
        copy.SetActive(true);
        return copy;
    }
    /// A shipped opponent standing on the track at (x, z), sunk as the level files place it.
    Opponent& OpponentAt(float x, float z) {
        return *Place("prefabs/Opponent.prefab.json", Vec3(x, -1.2f, z)).GetComponent<Opponent>();
    }
};

TEST_F(CrowdContactTest, ALeaderRunningIntoTwoOpponentsAtOnceExplodesBothAndDiesOnce) {
    CrowdLevel(3);
    ASSERT_EQ(controller->PlayerVisualCount(), 3);
    PlayerVisual* leader = controller->PlayerVisuals()[0].Get();
    // Side by side across the leader's path: its contact sweep reaches both in the same step.
    Opponent& left = OpponentAt(-0.4f, 10);
    Opponent& right = OpponentAt(0.4f, 10);
    Run(1.5f);
    EXPECT_EQ(left.State(), Opponent::States::Dead);
    EXPECT_EQ(right.State(), Opponent::States::Dead);
    EXPECT_EQ(leader->State(), PlayerVisual::States::Killed);
    EXPECT_EQ(controller->PlayerVisualCount(), 2) << "the leader left once; the others ran on";
    EXPECT_EQ(level->State(), States::Play);
}

TEST_F(CrowdContactTest, AMemberKilledByAnOpponentDoesNotReachTheGoalItTouchesInTheSameStep) {
    CrowdLevel(2, 5);
    Run(1);
    PlayerVisual* leader = controller->PlayerVisuals()[0].Get();
    Vec3 at = leader->GetTransform().Position();
    // An opponent and then the goal right on the running leader: its next sweep starts inside
    // both, the opponent first. The second member runs 5 units behind.
    Opponent& opponent = OpponentAt(at.x, at.z + 0.3f);
    auto& goal =
        *Place("prefabs/Goal.prefab.json", Vec3(at.x, 0, at.z + 0.3f)).GetComponent<InteractableFinal>();
    for (int i = 0; i < 10 && leader->State() == PlayerVisual::States::Saved; ++i) Step();
    EXPECT_EQ(opponent.State(), Opponent::States::Dead);
    EXPECT_EQ(leader->State(), PlayerVisual::States::Killed);
    EXPECT_FALSE(goal.Started()) << "a dead member does not reach the goal";
    EXPECT_EQ(level->State(), States::Play);
    Run(1);
    EXPECT_TRUE(goal.Started()) << "the member behind it does";
}

} // namespace
