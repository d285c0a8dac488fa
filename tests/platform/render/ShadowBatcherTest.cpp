#include "platform/render/ShadowBatcher.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/BlobShadow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrackMesh.h"
#include "platform/spline/Spline.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// A camera 12 units up and 12 behind the origin, looking down the track at 45 degrees.
ViewSetup View() {
    ViewSetup view;
    const Vec3 eye(0, 12, -12);
    view.view = glm::lookAtRH(eye, Vec3(0, 0, 8), Vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f);
    view.position = eye;
    view.valid = true;
    return view;
}

// A track 6 wide: flat up to z 20, then climbing, straight at 1 in 4 from z 30 to z 40.
class ShadowBatcherTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& go = Make("Track");
        auto& spline = go.AddComponent<Spline>();
        const std::vector<Vec3> points{{0, 0, -10},   {0, 0, 0},  {0, 0, 10},   {0, 0, 20},
                                       {0, 2.5f, 30}, {0, 5, 40}, {0, 7.5f, 50}};
        spline.AppendPoints(points);
        go.AddComponent<MeshRenderer>().mesh = PrimitiveType::None;
        auto& track = go.AddComponent<TrackMesh>();
        track.spline = &spline;
        track.width = 6;
        track.step = 0.5f;
        Step();
    }
    BlobShadow& Caster(Vec3 feet) {
        GameObject& go = Make("Runner");
        go.GetTransform().SetPosition(feet);
        auto& shadow = go.AddComponent<BlobShadow>();
        shadow.radius = 0.5f;
        shadow.opacity = 0.4f;
        shadow.fadeHeight = 2;
        return shadow;
    }
    const std::vector<ShadowInstance>& Build() {
        RenderSystem& rs = GetEngine().Get<RenderSystem>();
        rs.Shadows().Build(rs.BuildDrawList(View()));
        return rs.Shadows().Instances();
    }
};

struct Case {
    const char* name;
    Vec3 feet;
    Vec3 ground;  ///< where the disc's middle lies (before the lift)
    Vec3 normal;  ///< which way it faces
    float alpha;  ///< how dark its middle is
    float radius; ///< its half-size
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ShadowPlacementTest : public ShadowBatcherTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ShadowPlacementTest, LiesOnTheGroundUnderTheFeet) {
    const Case& c = GetParam();
    Caster(c.feet);
    const std::vector<ShadowInstance>& shadows = Build();
    ASSERT_EQ(shadows.size(), 1u);
    const ShadowInstance& s = shadows[0];
    const Vec3 n = glm::normalize(c.normal);
    const Vec3 center = Vec3(s.centerAlpha);
    EXPECT_NEAR(glm::distance(center, c.ground + n * ShadowBatcher::lift), 0, 0.02f)
        << center.x << " " << center.y << " " << center.z;
    // Both half-axes lie in the ground and are the disc's radius long.
    const Vec3 across(s.across), along(s.along);
    EXPECT_NEAR(glm::dot(across, n), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(along, n), 0, 1e-3f);
    EXPECT_NEAR(glm::length(across), c.radius, 1e-3f);
    EXPECT_NEAR(glm::length(along), c.radius, 1e-3f);
    EXPECT_NEAR(s.centerAlpha.w, c.alpha, 1e-3f);
}

const float slope = 0.25f;
INSTANTIATE_TEST_SUITE_P(
    Ground, ShadowPlacementTest,
    ::testing::Values(Case{"OnTheFlatTrack", {1, 0, 4}, {1, 0, 4}, {0, 1, 0}, 0.4f, 0.5f},
                      // On the climb the disc takes the track's height and tilt, not the feet's.
                      Case{"OnTheClimb", {-2, 3.75f, 35}, {-2, 3.75f, 35}, {0, 1, -slope}, 0.4f, 0.5f},
                      Case{
                          "HalfwayUpAJump", {0, 1, 4}, {0, 0, 4}, {0, 1, 0}, 0.2f, 0.5f * (1 - 0.35f * 0.5f)},
                      Case{"ASlightlySunkFoot", {0, -0.2f, 4}, {0, 0, 4}, {0, 1, 0}, 0.4f, 0.5f},
                      // Beside the track there is no surface known: flat at the feet.
                      Case{"BesideTheTrack", {4.5f, -0.4f, 6}, {4.5f, -0.4f, 6}, {0, 1, 0}, 0.4f, 0.5f}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST_F(ShadowBatcherTest, NoShadowForWhatIsWellBelowOrHighAboveTheGround) {
    Caster({0, -1, 4});
    Caster({0, 2.5f, 4});
    EXPECT_TRUE(Build().empty());
}

TEST_F(ShadowBatcherTest, ACasterThatJumpsAlongTheTrackFindsTheGroundWhereItLands) {
    BlobShadow& shadow = Caster({0, 0, 2});
    ASSERT_EQ(Build().size(), 1u);
    // A pooled runner taken again far up the climb.
    shadow.GetTransform().SetPosition({1, 4, 36});
    ASSERT_EQ(Build().size(), 1u);
    EXPECT_NEAR(Build()[0].centerAlpha.y, 4 + ShadowBatcher::lift * std::cos(std::atan(slope)), 0.01f);
    EXPECT_NEAR(Build()[0].centerAlpha.w, 0.4f, 1e-3f) << "on the ground, not risen";
}

TEST_F(ShadowBatcherTest, ScaledCastersCastScaledShadowsAndSwitchedOffOnesNone) {
    BlobShadow& big = Caster({-1, 0, 4});
    big.GetTransform().SetLocalScale(Vec3(2));
    BlobShadow& off = Caster({1, 0, 4});
    off.SetEnabled(false);
    const std::vector<ShadowInstance>& shadows = Build();
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_NEAR(glm::length(Vec3(shadows[0].across)), 1.0f, 1e-3f);
}

TEST_F(ShadowBatcherTest, ShadowsOutOfViewAreLeftOut) {
    Caster({0, 0, -30});
    Caster({0, 0, 4});
    EXPECT_EQ(Build().size(), 1u);
}

// Nobody sees a run without a GPU: its frames gather no shadow at all.
TEST_F(ShadowBatcherTest, WithoutAGpuTheFramesGatherNoShadows) {
    Caster({0, 0, 4});
    GameObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    Step(5);
    EXPECT_EQ(GetEngine().Get<RenderSystem>().Shadows().CasterCount(), 1);
    EXPECT_TRUE(GetEngine().Get<RenderSystem>().Shadows().Instances().empty());
}

} // namespace
