/*
 * Checks the life of a bullet: taken from a pool by Shoot, moved and swept against opponents step
 * by step, then returned on a hit, at the end of its range or by an explicit destroy. Most tests
 * call StepBullets directly with a fixed dt, so each distance can be worked out by hand, while one
 * goes through the play phase's event bus. Shoot already runs one step, using NimbTime's fixed
 * delta instead of dt, so every count of steps has to include it. The last tests read the shipped
 * content and settings rather than objects built by the fixture.
 */
#include "run/combat/Bullet.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/Setting.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Renderer.h"
#include "presentation/NimbTime.h"
#include "run/CombatFixture.h"

using namespace Platform;
using Gravik::Bullets::Bullet;
using Gravik::Bullets::BulletManager;
using Gravik::Opponents::Opponent;
using Gravik::Opponents::OpponentDefault;

namespace CombatTest {
namespace {

// Bullets here fly at 25 units a second, so one step covers 25 * 0.02 = 0.5 units.
constexpr float dt = 0.02f;

class BulletTest : public CombatTest {};

TEST_F(BulletTest, ShootSpawnsAtThePointAndFliesItsFirstStepAtOnce) {
    BulletManager& manager = Manager();
    Step(3);
    const float fixed = NimbTime::DeltaFixed();
    // With a zero delta the expected travel would also be zero, and the distance checks below
    // would pass for a bullet that never moved.
    ASSERT_GT(fixed, 0);
    Bullet* b = manager.Shoot("Default", Vec3(1, 2, 3));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsLive());
    EXPECT_EQ(b->GetTransform().Parent(), &manager.GetTransform());
    EXPECT_NEAR(b->GetTransform().Position().z, 3 + 25 * fixed, 1e-4f);
    EXPECT_NEAR(b->DistanceDone(), 25 * fixed, 1e-5f);
    ASSERT_EQ(manager.Bullets().size(), 1u);
    EXPECT_EQ(manager.Bullets()[0].Get(), b);
}

TEST_F(BulletTest, AnUnknownKindShootsNothing) {
    BulletManager& manager = Manager();
    EXPECT_EQ(manager.Shoot("Laser", Vec3(0)), nullptr);
    EXPECT_TRUE(manager.Bullets().empty());
}

TEST_F(BulletTest, TheBulletFliesAlongItsDirectionWhateverItsRotation) {
    BulletManager& manager = Manager();
    Bullet* b = manager.Shoot("Default", Vec3(0), Math::AngleAxis(90, Vec3(0, 1, 0)));
    ASSERT_NE(b, nullptr);
    Vec3 before = b->GetTransform().Position();
    manager.StepBullets(dt);
    Vec3 moved = b->GetTransform().Position() - before;
    EXPECT_NEAR(moved.x, 0, 1e-5f);
    EXPECT_NEAR(moved.z, 25 * dt, 1e-5f);
}

TEST_F(BulletTest, ABulletThatHitsNothingFliesUntilPlayEndsAndIsThenReturned) {
    BulletManager& manager = Manager(2, std::numeric_limits<float>::infinity());
    Bullet* b = manager.Shoot("Default", Vec3(0));
    for (int i = 0; i < 500; ++i) manager.StepBullets(dt);
    EXPECT_TRUE(b->IsLive());
    // 500 steps plus the spawn step give 501 * 0.5 = 250.5 units. The tolerance is one whole step,
    // which leaves room for a spawn step of another length and for rounding error summed over the
    // flight.
    EXPECT_NEAR(b->DistanceDone(), 25 * dt * 501, 0.5f);
    manager.DestroyAllBullets();
    EXPECT_TRUE(manager.Bullets().empty());
    EXPECT_FALSE(b->IsLive());
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    // Both bullets are back in the pool of two. The returned one is deactivated rather than
    // deleted, which is why b can still be read above.
    EXPECT_EQ(manager.BulletDatas()[0].Pool()->CountLeft(), 2);
}

TEST_F(BulletTest, ABulletIsReturnedOnceItsRangeIsUsedUp) {
    BulletManager& manager = Manager(2, 2.0f);
    Step(3);
    // The spawn step uses this delta, so it must equal dt for the running totals below to grow by
    // 0.5 from the very first step.
    ASSERT_FLOAT_EQ(NimbTime::DeltaFixed(), dt);
    Bullet* b = manager.Shoot("Default", Vec3(0)); // 0.5
    manager.StepBullets(dt);                       // 1.0
    manager.StepBullets(dt);                       // 1.5
    EXPECT_TRUE(b->IsLive());
    EXPECT_NEAR(b->GetTransform().Position().z, 1.5f, 1e-5f);
    manager.StepBullets(dt); // 2.0: reached, and not moved
    EXPECT_FALSE(b->IsLive());
    EXPECT_TRUE(manager.Bullets().empty());
}

// The boxes are one unit deep, so Near spans z 2.5 to 3.5 and Far 3.1 to 4.1. They overlap along
// the flight, and a bullet that carried on after its first hit would shoot both.
TEST_F(BulletTest, TheFirstOpponentTouchedIsShotAndTheBulletReturns) {
    BulletManager& manager = Manager();
    OpponentDefault& near = MakeOpponent(Vec3(0, 0, 3), "Near");
    OpponentDefault& far = MakeOpponent(Vec3(0, 0, 3.6f), "Far");
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    for (int i = 0; i < 10 && b->IsLive(); ++i) manager.StepBullets(dt);
    EXPECT_FALSE(b->IsLive());
    EXPECT_EQ(near.State(), Opponent::States::Dead);
    EXPECT_NE(far.State(), Opponent::States::Dead);
}

// Far is created first, so taking hits in creation order would give the wrong answer. Its front
// face is at z 1.8 and Near's at 1.4; the distance along the sweep must decide.
TEST_F(BulletTest, OfTwoOpponentsInOneSweepOnlyTheNearerIsShot) {
    BulletManager& manager = Manager();
    // Both lie within one 0.5-unit step of a bullet at z = 1.0 after its spawn step.
    OpponentDefault& far = MakeOpponent(Vec3(0.2f, 0, 2.3f), "Far");
    OpponentDefault& near = MakeOpponent(Vec3(-0.2f, 0, 1.9f), "Near");
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    // Placing the bullet by hand makes the sweep start at exactly z = 1.0, whatever length the
    // spawn step had.
    b->GetTransform().SetPosition(Vec3(0, 0, 1.0f));
    manager.StepBullets(dt);
    EXPECT_GE(b->CollisionCount(), 1);
    EXPECT_EQ(near.State(), Opponent::States::Dead);
    EXPECT_NE(far.State(), Opponent::States::Dead);
}

// The decoy's box spans z 0.7 to 1.7, right across the path. Being on the opponent layer is not
// enough to use up a bullet: ten steps carry it about 5 units, well past the box.
TEST_F(BulletTest, AHitOnTheOpponentLayerWithoutAnOpponentDoesNotStopTheBullet) {
    BulletManager& manager = Manager();
    GameObject& wall = Make("Decoy");
    wall.SetLayer(opponentLayer);
    wall.GetTransform().SetPosition(Vec3(0, 0, 1.2f));
    wall.AddComponent<BoxCollider>().SetSize(Vec3(1));
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    for (int i = 0; i < 10; ++i) manager.StepBullets(dt);
    EXPECT_TRUE(b->IsLive());
    EXPECT_GT(b->GetTransform().Position().z, 3);
}

TEST_F(BulletTest, CollidersOffTheOpponentLayersAreNotSeen) {
    BulletManager& manager = Manager();
    OpponentDefault& o = MakeOpponent(Vec3(0, 0, 2));
    // Only the body collider moves to another layer. The contact sphere stays on the interactable
    // layer, so the test also shows that the sweep ignores that volume.
    o.TriggerOpponentGameObject()->SetLayer(3); // an obstacle layer
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    for (int i = 0; i < 10; ++i) manager.StepBullets(dt);
    EXPECT_TRUE(b->IsLive());
    EXPECT_NE(o.State(), Opponent::States::Dead);
}

// The hit happens inside Shoot, which returns the bullet to the pool before it can hand it out. A
// null result therefore does not mean that nothing was shot, and callers must check it before use.
TEST_F(BulletTest, ABulletSpawnedInsideAnOpponentHitsOnItsSpawnStep) {
    BulletManager& manager = Manager();
    OpponentDefault& o = MakeOpponent(Vec3(0, 0, 0));
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(o.State(), Opponent::States::Dead);
    EXPECT_TRUE(manager.Bullets().empty());
}

TEST_F(BulletTest, DestroyAndKillAreIdempotent) {
    BulletManager& manager = Manager(3);
    Bullet* b = manager.Shoot("Default", Vec3(0));
    Bullet* other = manager.Shoot("Default", Vec3(5, 0, 0));
    manager.Destroy(*b);
    manager.Destroy(*b);
    b->Kill();
    EXPECT_EQ(manager.Bullets().size(), 1u);
    // Three were pooled and two taken, leaving one; b's return makes two. The repeated Destroy and
    // the Kill must add nothing, or one bullet could be handed out to two shots.
    EXPECT_EQ(manager.BulletDatas()[0].Pool()->CountLeft(), 2);
    // The next two shots are two different bullets: b is in the pool once.
    Bullet* x = manager.Shoot("Default", Vec3(0));
    Bullet* y = manager.Shoot("Default", Vec3(0));
    EXPECT_NE(x, y);
    EXPECT_NE(x, other);
    EXPECT_NE(y, other);
}

TEST_F(BulletTest, DestroyAllBulletsWithNoLiveBulletsDoesNothing) {
    BulletManager& manager = Manager();
    manager.DestroyAllBullets();
    EXPECT_TRUE(manager.Bullets().empty());
    EXPECT_EQ(manager.BulletDatas()[0].Pool()->CountLeft(), 4);
}

// Five live bullets from a pool of two need three more. The exact count of 5 pins growth by one;
// doubling would have ended at 8.
TEST_F(BulletTest, PoolsGrowOneBulletAtATimeWhenABurstNeedsMore) {
    BulletManager& manager = Manager(2);
    for (int i = 0; i < 5; ++i) ASSERT_NE(manager.Shoot("Default", Vec3(float(i) * 3, 0, 0)), nullptr);
    EXPECT_EQ(manager.BulletDatas()[0].Pool()->Count(), 5);
    EXPECT_EQ(manager.Bullets().size(), 5u);
}

// StepBullets is not called here: the move has to come from the manager's own listener on the play
// phase event. z is read after Shoot, so the spawn step is already in it.
TEST_F(BulletTest, ThePlayPhasesPhysicsStepMovesTheLiveBullets) {
    BulletManager& manager = Manager();
    Step(3);
    Bullet* b = manager.Shoot("Default", Vec3(0));
    float z = b->GetTransform().Position().z;
    PlayFixedStep();
    EXPECT_NEAR(b->GetTransform().Position().z, z + 25 * NimbTime::DeltaFixed(), 1e-4f);
}

TEST_F(BulletTest, ADestroyedManagerNoLongerListensToThePlayStep) {
    BulletManager& manager = Manager();
    // The count is taken while the manager is listening, and only the difference is checked, so
    // other listeners on the shared event do not matter. A listener left behind would be invoked
    // on a destroyed manager.
    int before = BrelkTools::Core::DesignPatterns::EventBus::Get<
                     Gravik::Levels::LevelSceneBase::OnPlayFixedUpdateEventBusAction>()
                     .ListenerCount();
    Destroy(&manager.GetGameObject());
    Step();
    int after = BrelkTools::Core::DesignPatterns::EventBus::Get<
                    Gravik::Levels::LevelSceneBase::OnPlayFixedUpdateEventBusAction>()
                    .ListenerCount();
    EXPECT_EQ(after, before - 1);
}

// Every shipped bullet template has a finite range: with the default (infinite) one the live
// list and the pools grow for as long as a finger is down.
TEST_F(BulletTest, ShippedBulletTemplatesHaveAFiniteRange) {
    // Counts the bullets found, so that the test fails instead of passing on nothing if the
    // content folder or the type names change.
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::RepoContent())) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".prefab.json") && !path.ends_with(".scene.json")) continue;
        std::ifstream in(path);
        // The false argument turns parse exceptions off: a malformed file comes back as a
        // discarded value and is skipped.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) continue;
        // Held in a std::function so that the lambda can call itself. It returns void because
        // ASSERT_TRUE needs that, and a failed assertion leaves only the current node's visit; the
        // rest of the walk goes on.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (node.is_object()) {
                if (auto t = node.find("type");
                    t != node.end() && t->is_string() &&
                    (*t == "Gravik.Bullets.BulletDefault" || *t == "Gravik.Bullets.Bullet")) {
                    ++seen;
                    auto d = node.find("deathDistance");
                    ASSERT_TRUE(d != node.end() && d->is_number()) << path << " has a bullet without a range";
                    EXPECT_TRUE(std::isfinite(d->get<double>()) && d->get<double>() > 0) << path;
                }
                // Runs for matched bullets as well, since objects can be nested at any depth.
                for (const auto& [k, v] : node.items()) walk(v);
            } else if (node.is_array()) {
                for (const auto& v : node) walk(v);
            }
        };
        walk(j);
    }
    EXPECT_GT(seen, 0);
}

TEST_F(BulletTest, TheShippedSettingsAimBulletsAtTheOpponentLayer) {
    auto* setting = Resources::Load<NimbGame::Games::Setting>("GameSetting");
    ASSERT_NE(setting, nullptr);
    int layer = LayerNames::Layer("Opponent");
    // The layer is looked up by name and must be a real index before the mask is asked about it.
    ASSERT_GE(layer, 0);
    EXPECT_TRUE(setting->OpponentLayerMask().Contains(layer));
}

// The shipped bullet is drawn as a small ball while its hit test keeps its full reach: an
// opponent whose box passes 0.45 beside the line of flight is still shot. A pool hands its copies
// out at scale one, so the look's size is its own child's.
TEST_F(BulletTest, TheShippedBulletLooksSmallerThanItsSweep) {
    GameObject* original = GetEngine().Assets().LoadPrefab("prefabs/Bullet.prefab.json");
    ASSERT_NE(original, nullptr);
    auto* templ = original->GetComponent<Bullet>();
    ASSERT_NE(templ, nullptr);
    auto& manager = Make("BulletManager").AddComponent<BulletManager>();
    manager.AddBulletData("Default", *templ, 2);
    // A unit box centred at x = 0.95 has its near face at 0.45. The sweep's radius of 0.5 reaches
    // it, but the drawn radius of 0.125 would not, so only the hit test's own size can explain a
    // hit.
    OpponentDefault& beside = MakeOpponent(Vec3(0.95f, 0, 3), "Beside");
    Step();
    Bullet* b = manager.Shoot("Default", Vec3(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Radius(), 0.5f);
    auto* look = b->GetGameObject().GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_NE(&look->GetGameObject(), &b->GetGameObject()) << "the look has its own scale";
    // The unit sphere at the look's scale: a ball a quarter of a unit across, where the sweep is
    // a unit across.
    const float drawnRadius = 0.5f * look->GetTransform().LossyScale().x;
    EXPECT_NEAR(drawnRadius, 0.125f, 1e-4f);
    EXPECT_LE(drawnRadius, b->Radius() / 4);
    // Twenty steps cover 10 units, well beyond the box at z 2.5 to 3.5, so a bullet still live
    // after the loop has missed.
    for (int i = 0; i < 20 && b->IsLive(); ++i) manager.StepBullets(dt);
    EXPECT_FALSE(b->IsLive());
    EXPECT_EQ(beside.State(), Opponent::States::Dead);
}

} // namespace
} // namespace CombatTest
