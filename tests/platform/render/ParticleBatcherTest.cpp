/*
 * Emits particles through real ParticleSystem components, has the batcher gather them for a fixed
 * camera, and inspects the resulting instances and batches. Batches describe runs of instances
 * that share blend mode and shape, while the instances carry position, size and colour. The
 * batcher is a member of the fixture, so a test can build repeatedly and see that a new build
 * replaces the former result. Effects have to be emitted before the build that should show them.
 */
#include "platform/render/ParticleBatcher.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// The camera 10 units behind the origin, looking along +Z.
ViewSetup View() {
    ViewSetup view;
    // The translation puts the camera at the origin and the scale then flips z, because glm's
    // projection looks along -Z. The world origin goes from z = 0 to 10 and ends at -10, ahead of
    // the camera.
    view.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::translate(Mat4(1), Vec3(0, 0, 10));
    // At distance 10 the view reaches about 5.8 units up and 3.2 to the side, enough for an
    // emitter of radius 2 at the origin.
    view.projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f);
    view.position = Vec3(0, 0, -10);
    view.valid = true;
    return view;
}

class ParticleBatcherTest : public Testing::EngineTest {
protected:
    // Stops and clears the default effect before configuring it, then emits exactly the requested
    // count. With a start speed of zero the particles stay where they were born.
    ParticleSystem& Effect(Vec3 at, ParticleBlendMode blend, ParticleRenderShape shape, int count) {
        GameObject& go = Make("Effect");
        go.GetTransform().SetPosition(at);
        auto& ps = go.AddComponent<ParticleSystem>();
        // Added components wake at once: the default effect is already playing.
        ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        ps.main.playOnAwake = false;
        ps.main.startLifetime = 5.0f;
        ps.main.startSpeed = 0.0f;
        ps.shape.shapeType = ParticleShapeType::Sphere;
        ps.shape.radius = 2;
        ps.renderer.blendMode = blend;
        ps.renderer.shape = shape;
        ps.Emit(count);
        return ps;
    }
    ParticleBatcher batcher;
};

TEST_F(ParticleBatcherTest, EffectsOfOneLookShareABatchAlphaOnesFarToNear) {
    Effect({0, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 20);
    Effect({1, 0, 5}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 30);
    Effect({0, 1, 0}, ParticleBlendMode::Additive, ParticleRenderShape::Disc, 10);
    Effect({0, -1, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Square, 5);
    batcher.Build(GetEngine(), View());
    const auto& batches = batcher.Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].blend, ParticleBlend::Alpha);
    EXPECT_EQ(batches[0].shape, ParticleShape::Disc);
    // The two alpha disc effects merge, 20 + 30, although they stand at different places.
    EXPECT_EQ(batches[0].count, 50);
    EXPECT_EQ(batches[1].shape, ParticleShape::Square);
    EXPECT_EQ(batches[1].count, 5);
    EXPECT_EQ(batches[2].blend, ParticleBlend::Additive);
    EXPECT_EQ(batches[2].count, 10);
    EXPECT_EQ(batcher.Instances().size(), 65u);
    const auto& in = batcher.Instances();
    // The camera looks along +Z, so a larger world z is further away. The order must hold across
    // both merged effects, not just within one.
    for (int i = 1; i < batches[0].count; ++i)
        EXPECT_GE(in[i - 1].centerSize.z, in[i].centerSize.z) << "far to near at " << i;
}

TEST_F(ParticleBatcherTest, ParticlesTakeTheirSizeAndColourOfNow) {
    ParticleSystem& ps = Effect({0, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 1);
    ps.main.startSize = 2.0f;
    ps.main.startColor = Color(1, 0, 0, 1);
    // Effect() has already emitted a particle with the default look; it is dropped so that the
    // next one is born with the new size and colour.
    ps.Clear();
    ps.Emit(1);
    ps.lifetime.endSize = 0;
    ps.lifetime.endColor = Color(1, 1, 1, 0);
    // Half of the 5 second lifetime: size 2 on its way to 0 is 1, and alpha 1 on its way to 0 is
    // 0.5.
    ps.Simulate(2.5f);
    batcher.Build(GetEngine(), View());
    ASSERT_EQ(batcher.Instances().size(), 1u);
    const ParticleInstance& p = batcher.Instances()[0];
    EXPECT_NEAR(p.centerSize.w, 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.w, 0.5f, 1e-4f);
}

TEST_F(ParticleBatcherTest, UnseenInvisibleAndSwitchedOffParticlesAreLeftOut) {
    Effect({0, 0, -30}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 10); // behind the camera
    Effect({500, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 10); // far to the side
    // Emits nothing at first, because the transparent start colour must be set before the
    // particles are born.
    ParticleSystem& clear = Effect({0, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 0);
    clear.main.startColor = Color(1, 1, 1, 0);
    clear.Emit(10);
    ParticleSystem& off = Effect({0, 0, 0}, ParticleBlendMode::Additive, ParticleRenderShape::Disc, 10);
    off.renderer.enabled = false;
    batcher.Build(GetEngine(), View());
    EXPECT_TRUE(batcher.Instances().empty());
    EXPECT_TRUE(batcher.Batches().empty());

    // These particles would be visible from View(), so an empty result can only come from the
    // unset view.
    Effect({0, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 3);
    ViewSetup none;
    batcher.Build(GetEngine(), none);
    EXPECT_TRUE(batcher.Instances().empty()) << "no camera, nothing drawn";
}

TEST_F(ParticleBatcherTest, ADisabledEffectLeavesTheBatchAtOnce) {
    ParticleSystem& ps = Effect({0, 0, 0}, ParticleBlendMode::Alpha, ParticleRenderShape::Disc, 4);
    batcher.Build(GetEngine(), View());
    EXPECT_EQ(batcher.Instances().size(), 4u);
    ps.GetGameObject().SetActive(false);
    // No engine step runs in between, so the build itself must notice the inactive object.
    batcher.Build(GetEngine(), View());
    EXPECT_TRUE(batcher.Instances().empty());
}

} // namespace
