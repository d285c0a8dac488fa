/*
 * Checks the movement validators, the hit filter, the arc cast and the parent-movement helper by
 * calling them directly on hand-placed colliders. The validators take the position by reference:
 * an accepted movement is written to it, pushed out of walls where needed, and a refused one
 * leaves it as it was. The collider's own object is not moved, so results are read from the passed
 * position. The push-out distance and the default number of rounds come from the current engine's
 * setting, with built-in defaults when there is none.
 */
#include "physics/Physics.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbEngines::NimbEngine;
using NimbEngines::Physics;

namespace {

// Walls go on this layer and the validators are given a mask for it alone, so a mover on its own
// layer is not found as an obstacle unless a test puts it here.
constexpr int obstacleLayer = 3;
constexpr int moverLayer = 1;

// A scene with a NimbEngine holding the game's physics setting, and helpers for obstacles.
class MovementTest : public Testing::EngineTest {
protected:
    MovementTest() {
        engineObject = &Make("NimbEngine");
        NimbEngine& e = engineObject->AddComponent<NimbEngine>();
        e.setting = Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
    }
    // The position is the box centre and the size is its full extent, so the near face lies half a
    // size before the centre: a wall at x = 2 with size 1 has its face at 1.5.
    BoxCollider& Wall(const Vec3& at, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0)) {
        GameObject& go = Make("Wall");
        go.SetLayer(obstacleLayer);
        go.GetTransform().SetPositionAndRotation(at, rotation);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Mover(const Vec3& at, float radius = 0.5f, int layer = moverLayer) {
        GameObject& go = Make("Mover");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        auto& s = go.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    // An iteration of 0 asks for the setting's default number of rounds. The rotation is the
    // identity, which makes no difference to a sphere centred on its object.
    bool Validate(Vec3& position, const Vec3& movement, const SphereCollider& sphere, int iteration = 0,
                  LayerMask mask = LayerMask::Layer(obstacleLayer)) {
        return Physics::SphereValidateMovement(position, Quat(1, 0, 0, 0), movement, sphere, mask,
                                               TriggerPolicy::UseGlobal, iteration);
    }
    // A corner where the push out of the far wall lands the sphere against a post it passed:
    // one round is not enough, a second resolves it.
    void TwoRoundCorner() {
        // A sphere of radius 0.5 sent to z = 5.3 overlaps the wall face at 5 by 0.8 and is pushed
        // back to 4.4999. There the post, whose side is at x = 0.4, overlaps it by 0.1, and the
        // second round moves it to about x = -0.1. At z = 5.3 the post was out of reach, so the
        // first round can't deal with both.
        Wall({0, 0, 5.5f}, {10, 4, 1});
        Wall({0.6f, 0, 4.5f}, {0.4f, 4, 0.4f});
    }
    GameObject* engineObject = nullptr;
};

TEST_F(MovementTest, OpenSpaceTakesTheWholeMovement) {
    SphereCollider& s = Mover({0, 0, 0});
    // The wall is on the queried layer but its face is at z = 19, so the movement passes because
    // nothing is in reach and not because the scene is empty.
    Wall({0, 0, 20}, Vec3(2));
    Vec3 p(0);
    EXPECT_TRUE(Validate(p, {0.3f, 0, 2}, s));
    EXPECT_NEAR(glm::length(p - Vec3(0.3f, 0, 2)), 0, 1e-6f);
}

TEST_F(MovementTest, OwnColliderIsNoObstacle) {
    // The mover sits on the obstacle layer and travels 0.2, less than its radius, so its end
    // position overlaps its own collider. Only leaving out the moving collider lets the whole
    // movement through.
    SphereCollider& s = Mover({0, 0, 0}, 0.5f, obstacleLayer);
    Vec3 p(0);
    EXPECT_TRUE(Validate(p, {0.2f, 0, 0}, s));
    EXPECT_NEAR(glm::length(p - Vec3(0.2f, 0, 0)), 0, 1e-6f);
}

TEST_F(MovementTest, EndInsideAWallIsPushedOutByDepthPlusOffset) {
    SphereCollider& s = Mover({0, 0, 0});
    Wall({2, 0, 0}, {1, 4, 4}); // face at x = 1.5
    Vec3 p(0);
    // The far side of the sphere reaches 1.25 + 0.5 = 1.75, which is 0.25 past the face. It goes
    // back to 1.0 and then another 0.0001, so that it doesn't rest exactly on the wall.
    EXPECT_TRUE(Validate(p, {1.25f, 0, 0}, s));
    EXPECT_NEAR(p.x, 1.0f - 0.0001f, 1e-6f) << "depth 0.25 plus 0.0001 back along the face normal";
    EXPECT_NEAR(p.y, 0, 1e-6f);
    // The recorded overlap is the bare depth without the extra 0.0001, and its normal points out
    // of the wall towards the sphere.
    EXPECT_NEAR(Physics::overlapDistance, 0.25f, 1e-6f);
    EXPECT_NEAR(Physics::overlapNormal.x, -1, 1e-6f);
}

TEST_F(MovementTest, StillOverlappingAfterTheLastRoundLeavesThePosition) {
    SphereCollider& s = Mover({0, 0, -3});
    Wall({-0.9f, 0, 0}, {1, 4, 4}); // a gap of 0.8 for a sphere of diameter 1
    Wall({0.9f, 0, 0}, {1, 4, 4});
    Vec3 p(0, 0, -3);
    // Each push away from one wall presses the sphere into the other, so more rounds wouldn't
    // help. The result is false and the start position is kept, not the last attempt.
    EXPECT_FALSE(Validate(p, {0, 0, 3}, s));
    EXPECT_EQ(p, Vec3(0, 0, -3));
}

struct RoundsCase {
    int iteration;
    int defaultIteration;
    bool accepted;
};
class RoundsTest : public MovementTest, public ::testing::WithParamInterface<RoundsCase> {};

TEST_P(RoundsTest, IterationZeroMeansTheSettingsDefault) {
    // Works on a clone, because the loaded setting is a shared asset and changing its default
    // would reach its other users.
    auto custom = CloneObject(*Resources::Load<NimbEngines::Setting>("NimbEngineSetting"));
    custom->defaultValidateIteration = GetParam().defaultIteration;
    // Ownership of the clone passes to the asset store, so the engine's plain pointer stays valid
    // after this line.
    auto& added = GetEngine().Assets().Add("test/Setting.json", std::move(custom));
    NimbEngine::Instance()->setting = static_cast<NimbEngines::Setting*>(&added);
    TwoRoundCorner();
    SphereCollider& s = Mover({0, 0, 0});
    Vec3 p(0);
    // The corner needs two rounds, so a row is accepted when the rounds in effect are at least 2.
    // An explicit 2 wins over a default of 1, an explicit 1 fails despite a default of 6, and -3
    // falls back to the default just as 0 does.
    EXPECT_EQ(Validate(p, {0, 0, 5.3f}, s, GetParam().iteration), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_NEAR(p.z, 4.4999f, 1e-4f);
        EXPECT_LT(p.x, -0.09f) << "pushed off the post";
    } else {
        EXPECT_EQ(p, Vec3(0));
    }
}
INSTANTIATE_TEST_SUITE_P(Rounds, RoundsTest,
                         ::testing::Values(RoundsCase{0, 6, true}, RoundsCase{0, 1, false},
                                           RoundsCase{1, 6, false}, RoundsCase{2, 1, true},
                                           RoundsCase{-3, 6, true}));

TEST_F(MovementTest, CapsuleIsPushedOutOfAWall) {
    GameObject& go = Make("Capsule");
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    // With height 2 and its centre at y = 1 the capsule stands on its position, from y = 0 to 2.
    // Moved to z = 2.3 its front reaches 2.8, which is 0.3 into the wall, so it is set back to
    // just under 2.0.
    capsule.SetCenter({0, 1, 0});
    Wall({0, 1, 3}, {4, 4, 1}); // face at z = 2.5
    Vec3 p(0);
    EXPECT_TRUE(Physics::CapsuleValidateMovement(p, Quat(1, 0, 0, 0), {0, 0, 2.3f}, capsule,
                                                 LayerMask::Layer(obstacleLayer), TriggerPolicy::UseGlobal,
                                                 0));
    EXPECT_NEAR(p.z, 2.0f - 0.0001f, 2e-3f);
    // This sideways movement starts again from the origin. The capsule's front stays at z = 0.5,
    // far from the face at 2.5, so the movement must come back unchanged.
    Vec3 q(0);
    EXPECT_TRUE(Physics::CapsuleValidateMovement(q, Quat(1, 0, 0, 0), {1, 0, 0}, capsule,
                                                 LayerMask::Layer(obstacleLayer), TriggerPolicy::UseGlobal,
                                                 0));
    EXPECT_NEAR(glm::length(q - Vec3(1, 0, 0)), 0, 1e-6f);
}

TEST_F(MovementTest, ZeroMovementStaysAndNeverGoesNaN) {
    SphereCollider& s = Mover({0, 0, 0});
    Vec3 p(0);
    // A zero vector has no direction, and normalizing it would divide by zero. The equality below
    // would also catch a NaN, which compares unequal to everything.
    EXPECT_TRUE(Validate(p, Vec3(0), s));
    EXPECT_EQ(p, Vec3(0));
}

TEST_F(MovementTest, FilterHitDropsStartOverlapsAndBacksOff) {
    std::array<RaycastHit, 6> hits;
    const float distances[] = {0.5f, 0, 1, -1, 0.2f, 7};
    for (int i = 0; i < 6; ++i) hits[static_cast<std::size_t>(i)].distance = distances[i];
    int count = 5; // the last entry lies beyond the count and is never looked at
    RaycastHit closest;
    // Distances of 0 or less are dropped by moving the last counted hit into the hole: 0.2
    // replaces the 0 at index 1, then the -1 at index 3 goes, leaving three. The kept distances
    // are reduced by 0.002, so 0.5 becomes 0.498. The order is not sorted, which is why the
    // closest hit is returned separately.
    Physics::FilterHit(count, closest, hits);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(hits[0].distance, 0.498f, 1e-6f);
    EXPECT_NEAR(hits[1].distance, 0.198f, 1e-6f) << "the last hit moved into the dropped one's place";
    EXPECT_NEAR(hits[2].distance, 0.998f, 1e-6f);
    EXPECT_NEAR(closest.distance, 0.198f, 1e-6f);
    // With every hit dropped, the closest hit must be cleared. It still holds 0.198 from the call
    // above, so a stale result would show.
    int none = 2;
    hits[0].distance = 0;
    hits[1].distance = -2;
    Physics::FilterHit(none, closest, hits);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(closest.GetCollider(), nullptr);
    EXPECT_EQ(closest.distance, 0);
}

TEST_F(MovementTest, CircularCastWalksTheArcInOrder) {
    // A quarter arc of radius 5 about world up, from +X towards +Z; a post sits at 45 degrees.
    BoxCollider& post = Wall({3.5355f, 0, 3.5355f}, Vec3(0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::CircularCast(Vec3(0), {0, -1, 0}, 5, {1, 0, 0}, 90, 8, hit, LayerMask::Everything(),
                                      TriggerPolicy::UseGlobal));
    EXPECT_EQ(hit.GetCollider(), &post);
    EXPECT_FALSE(Physics::CircularCast(Vec3(0), {0, 1, 0}, 5, {1, 0, 0}, 90, 8, hit, LayerMask::Everything(),
                                       TriggerPolicy::UseGlobal))
        << "the other way round";
    // The hit still held the post from the first cast, so a miss has to reset it as well as return
    // false.
    EXPECT_EQ(hit.GetCollider(), nullptr);
    // A zero count, and below it a zero axis with a zero start direction, describe no arc. They
    // must give false.
    EXPECT_FALSE(Physics::CircularCast(Vec3(0), {0, -1, 0}, 5, {1, 0, 0}, 90, 0, hit, LayerMask::Everything(),
                                       TriggerPolicy::UseGlobal));
    EXPECT_FALSE(Physics::CircularCast(Vec3(0), Vec3(0), 5, Vec3(0), 90, 4, hit, LayerMask::Everything(),
                                       TriggerPolicy::UseGlobal));
}

TEST_F(MovementTest, MovementFromParentCarriesTheChild) {
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({2, 0, 0});
    // The parent's old pose has to be read before the parent moves, since the helper works out the
    // change between this pose and the current one.
    Vec3 before = parent.GetTransform().Position();
    Quat rotationBefore = parent.GetTransform().Rotation();
    // The parent turns a quarter about up and steps forward; the child did not follow yet.
    child.GetTransform().SetParent(nullptr);
    parent.GetTransform().SetPositionAndRotation({0, 0, 1}, Math::AngleAxis(90, {0, 1, 0}));
    auto [movement, rotation] =
        Physics::MovementFromParent(child.GetTransform(), parent.GetTransform(), before, rotationBefore);
    // (2, 0, 0) turned a quarter about +Y in this left-handed frame lands at (0, 0, -2), then +1 in z.
    EXPECT_NEAR(glm::length(movement - Vec3(-2, 0, -1)), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(rotation, Math::AngleAxis(90, {0, 1, 0}))), 1, 1e-5f);
}

TEST_F(MovementTest, MissingEngineOrSettingLogsOnceAndUsesDefaults) {
    SphereCollider& s = Mover({0, 0, 0});
    Wall({2, 0, 0}, {1, 4, 4});
    // The first pass has an engine without a setting, the second has no engine at all. Each begins
    // with a restart and builds its own mover and wall, because the objects of the previous run
    // are gone.
    for (bool removeEngine : {false, true}) {
        RestartEngine();
        SphereCollider& mover = Mover({0, 0, 0});
        Wall({2, 0, 0}, {1, 4, 4});
        if (!removeEngine) Make("NimbEngine").AddComponent<NimbEngine>();
        LogCapture log;
        Vec3 p(0);
        EXPECT_TRUE(Validate(p, {1.25f, 0, 0}, mover));
        EXPECT_NEAR(p.x, 0.9999f, 1e-6f) << "default offset";
        Vec3 q(0);
        // The second call repeats the missing-setting situation in the same run, so a count of one
        // error shows that the message isn't logged for each validation.
        EXPECT_TRUE(Validate(q, {1.25f, 0, 0}, mover));
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_EQ(Physics::CurrentSetting().DefaultValidateIteration(), 6);
    }
    (void)s;
}

// A capsule along X pushed into a wall ends just clear of it, whatever the remaining gap: the
// validator's own push-out (0.0001) must not read as a fresh penetration.
struct WallPushCase {
    float movement;
    float turn; ///< degrees about up for the wall and the capsule together
};
class WallPushTest : public MovementTest, public ::testing::WithParamInterface<WallPushCase> {};

TEST_P(WallPushTest, EndsJustClearOfTheFace) {
    const WallPushCase& c = GetParam();
    // The wall, the capsule and the movement share this turn, so both angles pose the same
    // problem, once along the world axes and once at a slant.
    const Quat turn = Math::AngleAxis(c.turn, {0, 1, 0});
    GameObject& go = Make("Capsule");
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetAxis(CapsuleAxis::X);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3);
    Wall(turn * Vec3(5, 0, 0), {1, 4, 4}, turn); // face at 4.5 along the turned X
    Vec3 p(0);
    // Half the height is 1.5, so the tip touches the face at 4.5 after a movement of exactly 3. A
    // movement of 3.3 puts the tip at 4.8 and is set back to 4.4999; 3.00009 goes in by less than
    // the 0.0001 offset and must end at the same place.
    ASSERT_TRUE(Physics::CapsuleValidateMovement(p, turn, turn * Vec3(c.movement, 0, 0), capsule,
                                                 LayerMask::Layer(obstacleLayer), TriggerPolicy::UseGlobal,
                                                 0));
    // Projecting on the turned axis gives the distance travelled towards the wall, whatever the
    // angle.
    const float along = glm::dot(p, turn * Vec3(1, 0, 0));
    const float tip = along + 1.5f; // the capsule's end along its axis
    if (c.movement + 1.5f <= 4.5f) {
        EXPECT_NEAR(along, c.movement, 1e-5f) << "short of the wall: the whole movement";
    } else {
        EXPECT_LE(tip, 4.5f) << "never left inside";
        // The tolerance is a fifth of the offset, so a capsule left exactly on the face or pushed
        // back twice would fail.
        EXPECT_NEAR(tip, 4.5f - 0.0001f, 2e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pushes, WallPushTest, ::testing::ValuesIn([] {
                             std::vector<WallPushCase> cases;
                             for (float turn : {0.0f, 33.0f})
                                 for (float m : {2.0f, 3.0f, 3.00009f, 3.0001f, 3.3f, 3.7f, 4.2f})
                                     cases.push_back({m, turn});
                             return cases;
                         }()),
                         [](const auto& p) {
                             // Test names may not contain a decimal point, so the movement is
                             // scaled to a whole number: 3.00009 becomes 300009 and stays distinct
                             // from 3.0001. Rounding keeps float error from cutting it down by
                             // one.
                             return "Move" +
                                    std::to_string(static_cast<int>(std::lround(p.param.movement * 1e5f))) +
                                    "e5_Turn" + std::to_string(static_cast<int>(p.param.turn));
                         });

// Random single-wall pushes are all accepted and all end outside the wall.
TEST_F(MovementTest, RandomSingleWallPushesAreAllAccepted) {
    // The fixed seed repeats the same pushes on each run with a given standard library, so the
    // number in a failure message leads back to its case.
    std::mt19937 rng(90);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 90; ++i) {
        // Starts each push with an empty scene, so walls from earlier rounds can't block it.
        RestartEngine();
        Make("NimbEngine").AddComponent<NimbEngine>().setting =
            Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        const Quat wallTurn = Math::Euler({0, unit(rng) * 360, 0});
        BoxCollider& wall = Wall(wallTurn * Vec3(0, 0, 4), {6, 6, 1}, wallTurn);
        // Even rounds use a sphere and odd ones a capsule, which lies along X when i % 4 is 1 and
        // stands along Y when it is 3. The casts further down rely on this flag matching the
        // collider that was added.
        const bool capsule = i % 2 == 1;
        GameObject& go = Make("Mover");
        go.SetLayer(moverLayer);
        Collider* self = nullptr;
        if (capsule) {
            auto& c = go.AddComponent<CapsuleCollider>();
            c.SetRadius(0.3f + unit(rng) * 0.3f);
            // The height is at least 1.5 and the diameter at most 1.2, so the capsule keeps a
            // straight middle part and doesn't shrink to a sphere.
            c.SetHeight(1.5f + unit(rng));
            c.SetAxis(i % 4 == 1 ? CapsuleAxis::X : CapsuleAxis::Y);
            self = &c;
        } else {
            auto& s = go.AddComponent<SphereCollider>();
            s.SetRadius(0.3f + unit(rng) * 0.3f);
            self = &s;
        }
        // Measured along the wall's normal the movement is 3 to 4.5 and the near face is at 3.5,
        // so the pushes range from stopping short to centres inside the wall. The capsule isn't
        // turned with the wall and meets it at changing angles.
        const Vec3 movement = wallTurn * Vec3(unit(rng) - 0.5f, 0, 3 + unit(rng) * 1.5f);
        Vec3 p(0);
        const bool ok = capsule ? Physics::CapsuleValidateMovement(
                                      p, Quat(1, 0, 0, 0), movement, static_cast<CapsuleCollider&>(*self),
                                      LayerMask::Layer(obstacleLayer), TriggerPolicy::UseGlobal, 0)
                                : Physics::SphereValidateMovement(
                                      p, Quat(1, 0, 0, 0), movement, static_cast<SphereCollider&>(*self),
                                      LayerMask::Layer(obstacleLayer), TriggerPolicy::UseGlobal, 0);
        ASSERT_TRUE(ok) << "push " << i;
        Vec3 d;
        float depth;
        // The mover is tested at the returned position, because its object still stands at the
        // origin. Direction and depth are required outputs that are not read here.
        EXPECT_FALSE(PhysicsWorld::ComputePenetration(*self, p, Quat(1, 0, 0, 0), wall,
                                                      wall.GetTransform().Position(),
                                                      wall.GetTransform().Rotation(), d, depth))
            << "push " << i;
    }
}

// A NaN or infinite movement is refused with one warning and never reaches the position.
struct BadMovementCase {
    const char* name;
    Vec3 movement;
    bool capsule;
};
class BadMovementTest : public MovementTest, public ::testing::WithParamInterface<BadMovementCase> {};

TEST_P(BadMovementTest, IsRefusedAndLeavesThePosition) {
    const BadMovementCase& c = GetParam();
    Wall({0, 0, 3}, {4, 4, 1});
    SphereCollider& sphere = Mover({0, 0, 0});
    GameObject& go = Make("Capsule");
    auto& capsule = go.AddComponent<CapsuleCollider>();
    LogCapture log;
    // The start is away from zero so that a position reset to the origin would be noticed, and its
    // values are exact in binary, which allows the plain equality below.
    Vec3 p(0.25f, 0.5f, 0.75f);
    const bool ok = c.capsule ? Physics::CapsuleValidateMovement(p, Quat(1, 0, 0, 0), c.movement, capsule,
                                                                 LayerMask::Layer(obstacleLayer),
                                                                 TriggerPolicy::UseGlobal, 0)
                              : Validate(p, c.movement, sphere);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p, Vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// The rows cover NaN and infinity on different axes, with one negative infinity, so a check of a
// single component or sign wouldn't pass them all.
INSTANTIATE_TEST_SUITE_P(
    Movements, BadMovementTest,
    ::testing::Values(
        BadMovementCase{"SphereNaN", {std::nanf(""), 0, 1}, false},
        BadMovementCase{"SphereInfinite", {0, 0, std::numeric_limits<float>::infinity()}, false},
        BadMovementCase{"SphereMinusInfinite", {-std::numeric_limits<float>::infinity(), 0, 0}, false},
        BadMovementCase{"CapsuleNaN", {0, std::nanf(""), 0}, true},
        BadMovementCase{"CapsuleInfinite", {std::numeric_limits<float>::infinity(), 0, 0}, true}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
