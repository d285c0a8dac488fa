/*
 * Checks that layer names and the ignore matrix are filled from layer data, and that bad entries
 * are logged rather than accepted.
 */
#include "platform/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/engine/Serialization.h"

using namespace Platform;

namespace {
using Testing::PhysicsTest;

struct MaskHolder {
    LayerMask mask;
    template <class V> void Reflect(V& v) { v("mask", mask); }
};

TEST_F(PhysicsTest, LayersAssetNamesLayersAndFillsTheMatrix) {
    World();
    EXPECT_EQ(LayerNames::Name(0), "Default");
    int obstacle = LayerNames::Layer("Obstacle");
    ASSERT_GE(obstacle, 0);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(LayerNames::Layer("Crowd"), LayerNames::Layer("Player")));
    MaskHolder holder;
    std::string error;
    ASSERT_TRUE(FromJsonString(R"({"mask": ["Obstacle", "Opponent"]})", holder, error)) << error;
    EXPECT_TRUE(holder.mask.Contains(obstacle));
    EXPECT_TRUE(holder.mask.Contains(LayerNames::Layer("Opponent")));
}

TEST_F(PhysicsTest, BadLayerEntriesLogOneErrorEach) {
    PhysicsWorld& world = World();
    LogCapture log;
    PhysicsLayers layers;
    layers.layers = {"A", "B", "A"};
    layers.ignoreCollisions = {{"A", "Nowhere"}};
    layers.ApplyNames();
    layers.ApplyMatrix(world);
    EXPECT_EQ(LayerNames::Layer("A"), 0);
    // The second A is refused, so slot 2 stays unnamed and A keeps index 0. That is one error; the
    // unknown Nowhere in the matrix is the other.
    EXPECT_EQ(LayerNames::Name(2), "");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    // Names are shared beyond this test's local object, so the game's own are put back for the
    // tests that follow.
    if (const PhysicsLayers* game = PhysicsLayers::Load()) game->ApplyNames();
}

} // namespace
