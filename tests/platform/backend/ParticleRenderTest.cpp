/*
 * Renders still particles offscreen and checks their blending, their hiding behind solid things
 * and the number of draw calls. Puff stops the effect a new system starts with, sets it up for
 * motionless particles and emits a fixed count, so the picture is predictable. Block adds unlit
 * boxes, whose colour needs no light in the scene. Tests run one frame and then read pixels or
 * statistics.
 */
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/Renderer.h"

using namespace Platform;

namespace {

// The camera 10 units behind the origin looking along +Z, over a black sky.
class ParticleRenderTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    // `count` particles of `size` standing still at `at`.
    ParticleSystem& Puff(Vec3 at, Color color, ParticleBlendMode blend, int count = 1, float size = 2) {
        GameObject& go = Make("Puff");
        go.GetTransform().SetPosition(at);
        auto& ps = go.AddComponent<ParticleSystem>();
        // Added components wake at once: the default effect is already playing.
        ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        ps.main.playOnAwake = false;
        // Long enough to outlive the single frame a test draws.
        ps.main.startLifetime = 10.0f;
        ps.main.startSpeed = 0.0f;
        ps.main.startSize = size;
        ps.main.startColor = color;
        ps.shape.shapeType = ParticleShapeType::Point;
        ps.renderer.blendMode = blend;
        ps.Emit(count);
        return ps;
    }
    MeshRenderer& Block(Vec3 at, Color color) {
        auto& r = Make("Block").AddComponent<MeshRenderer>();
        r.GetTransform().SetPosition(at);
        r.GetTransform().SetLocalScale(Vec3(3));
        r.GetMaterial(0)->color = color;
        r.GetMaterial(0)->unlit = true;
        return r;
    }
    const RenderStats& Stats() { return GetEngine().Get<RenderSystem>().Stats(); }
};

TEST_F(ParticleRenderTest, AlphaParticleCoversAndAdditiveOneLightsUp) {
    // Scaled up to fill the view behind both particles.
    Block({0, 0, 5}, Color(0, 0, 0.5f, 1)).GetTransform().SetLocalScale(Vec3(40, 40, 1));
    Puff({-1.5f, 0, 0}, Color(1, 0, 0, 1), ParticleBlendMode::Alpha);
    Puff({1.5f, 0, 0}, Color(0.6f, 0.6f, 0, 1), ParticleBlendMode::Additive);
    Frames(1);
    // One world unit at the origin is about 28 pixels; the middle is x 90, y 160.
    Pixel covered = At(90 - 42, 160);
    EXPECT_GT(covered.r, 240);
    EXPECT_LT(covered.b, 15);
    Pixel lit = At(90 + 42, 160);
    // The block has no red or green, so the particle's 0.6 gives 153 in both; blue is the block's
    // own 0.5, or 128.
    EXPECT_NEAR(lit.r, 153, 4);
    EXPECT_NEAR(lit.g, 153, 4);
    EXPECT_NEAR(lit.b, 128, 4) << "added to the block's blue";
    // A disc: its corners stay clear.
    Pixel corner = At(90 - 42 - 26, 160 - 26);
    // The probe is 26 pixels across and 26 up, about 37 from the centre: outside the disc's radius
    // of 28 but inside the square around it.
    EXPECT_LT(corner.r, 15);
    EXPECT_EQ(Stats().particles, 2);
}

TEST_F(ParticleRenderTest, ParticleBehindTheSceneIsHidden) {
    Block({0, 0, -3}, Color(0, 0, 1, 1));
    // Additive, so red drawn through the nearer block would show up on top of its blue.
    Puff({0, 0, 0}, Color(1, 0, 0, 1), ParticleBlendMode::Additive);
    Frames(1);
    Pixel p = At(90, 160);
    EXPECT_LT(p.r, 15);
    EXPECT_GT(p.b, 240);
}

TEST_F(ParticleRenderTest, ThousandsOfParticlesCostOneCallPerLook) {
    for (int i = 0; i < 20; ++i) {
        ParticleSystem& ps =
            Puff({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0}, Color(1, 0.5f, 0, 1),
                 i % 2 ? ParticleBlendMode::Additive : ParticleBlendMode::Alpha, 100, 0.2f);
        // Every fourth system turns square, and those all blend by alpha. That makes three looks:
        // 10 additive discs, 5 alpha discs and 5 alpha squares.
        if (i % 4 == 0) ps.renderer.shape = ParticleRenderShape::Square;
    }
    Frames(1);
    EXPECT_EQ(Stats().particles, 2000);
    EXPECT_EQ(Stats().drawCalls, 1 + 3) << "the sky, then one call for each of the three looks";
}

} // namespace
