// The frame's draw calls at the game's biggest size: the staged fight grown to 400 runners, 200
// life opponents with their counters, 20 allies under their bubbles and 2,000 live particles, at
// 540 x 960 on the software rasteriser. Every runner and opponent casts a blob shadow, and all of
// them together cost one call.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// The first three are totals for a group, counting what the scene already holds; the last is a
// number of systems added on top.
constexpr int runners = 400, opponents = 200, allies = 20, effects = 20;
// Far below the 620 casters, so a call for each object, or even for each ally and effect, would go
// over it.
constexpr int drawCallBudget = 40;

class DrawBudgetTest : public Testing::EngineTest {
protected:
    // A skip or a failed ASSERT leaves SetUp early and the test body does not run. Grow comes last
    // because it copies objects out of the loaded scene.
    void SetUp() override {
        if (!SdlBackend::OffscreenAvailable()) GTEST_SKIP() << "no offscreen GL here";
        AppOptions options;
        options.screenWidth = 540;
        options.screenHeight = 960;
        backend = std::make_unique<SdlBackend>(true);
        ASSERT_TRUE(backend->Start(GetEngine(), options));
        ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("ShowcaseFight"));
        Grow();
    }
    // Runs after a skipped SetUp too, when no backend was ever made.
    void TearDown() override {
        if (backend) backend->Stop(GetEngine());
        backend.reset();
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            backend->PollEvents(GetEngine());
            GetEngine().Frame(backend->FrameDelta());
            backend->EndFrame(GetEngine());
        }
    }
    // Copies of the scene's first runner, first life opponent and ally spread out along the
    // track, and steady effects of every look.
    void Grow() {
        // Fills one group up to `count` children. The ASSERT leaves only this lambda, so the other
        // groups are still grown, but the failure keeps the test body from running.
        auto grow = [&](const char* group, const char* name, int count, auto place) {
            Transform* parent = &GetEngine().Find(group)->GetTransform();
            const GameObject* original = nullptr;
            for (Transform* child : parent->Children())
                if (child->GetGameObject().Name() == name) original = &child->GetGameObject();
            ASSERT_NE(original, nullptr) << name;
            // Numbering goes on from the children already there, which keep their places. The
            // count is read once, before the copies add to it.
            for (int i = static_cast<int>(parent->ChildCount()); i < count; ++i)
                Instantiate(*original, parent, place(i));
        };
        // Ten abreast from x = -3.6 to 3.6, a new row every 0.8 back: runner 399 gets x 3.6, z
        // -34.2.
        grow("Crowd", "Runner 1", runners, [](int i) {
            return Vec3(static_cast<float>(i % 10) * 0.8f - 3.6f, 0,
                        -3.0f - static_cast<float>(i / 10) * 0.8f);
        });
        // Eight abreast, rows 2.5 apart: opponent 199 is in row 24, at z 70.
        grow("Opponents", "Life 1", opponents, [](int i) {
            return Vec3(static_cast<float>(i % 8) * 1.1f - 3.9f, -1.2f,
                        10.0f + static_cast<float>(i / 8) * 2.5f);
        });
        // Pairs on both sides of the track, odd ones right; i / 2 gives both of a pair the same z.
        grow("Allies", "Ally", allies,
             [](int i) { return Vec3(i % 2 ? 4.2f : -4.2f, 0, 6.0f + static_cast<float>(i / 2) * 5.0f); });
        Transform* fx = &GetEngine().Find("Effects")->GetTransform();
        for (int i = 0; i < effects; ++i) {
            GameObject& go = GameObject::Create("Steady", fx);
            go.GetTransform().SetPosition(
                Vec3(static_cast<float>(i % 5) * 2.0f - 4.0f, 1.5f, 8.0f + static_cast<float>(i / 5) * 6.0f));
            auto& ps = go.AddComponent<ParticleSystem>();
            ps.main.loop = true;
            ps.main.startLifetime = 0.5f;
            ps.main.startSpeed = 1.5f;
            ps.main.maxParticles = 100;
            // 200 a second living 0.5 s keeps 100 alive, just the maximum set above; 20 such
            // systems make the 2,000.
            ps.emission.rateOverTime = 200;
            // Odd systems are additive and every fifth is square, so 5 and 15 are both, 0 and 10
            // square only.
            if (i % 2) ps.renderer.blendMode = ParticleBlendMode::Additive;
            if (i % 5 == 0) ps.renderer.shape = ParticleRenderShape::Square;
        }
    }
    const RenderStats& Stats() { return GetEngine().Get<RenderSystem>().Stats(); }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(DrawBudgetTest, TheBiggestFightWithItsShadowsStaysWithinTheBudget) {
    Frames(30);
    // Counts all 620 casters, while the shadow figure below is only of those in view.
    EXPECT_EQ(GetEngine().Get<RenderSystem>().Shadows().CasterCount(), runners + opponents + allies);
    EXPECT_GT(Stats().shadows, 200) << "the runners and opponents in view";
    EXPECT_GT(Stats().particles, 1000);
    EXPECT_GT(Stats().worldCanvases, 20) << "counters and bubbles";
    EXPECT_LE(Stats().drawCalls, drawCallBudget);
}

TEST_F(DrawBudgetTest, EveryShadowTogetherCostsOneCall) {
    Frames(30);
    // Copied to an int because Stats() returns a reference, and the next frame's figures would
    // show through it.
    const int with = Stats().drawCalls;
    ASSERT_GT(Stats().shadows, 200);
    std::vector<BlobShadow*> shadows;
    GetEngine().FindObjectsOfType(shadows);
    for (BlobShadow* shadow : shadows) shadow->SetEnabled(false);
    // One more frame renews the figures while the rest of the scene hardly changes, so the one
    // call lost is the shadows' own.
    Frames(1);
    EXPECT_EQ(Stats().shadows, 0);
    EXPECT_EQ(Stats().drawCalls, with - 1);
}

} // namespace
