/*
 * Looks straight down on a white track and reads gray levels to check how blob shadows darken it,
 * what covers them and what they cost to draw. SetUp builds the camera and track, Caster adds a
 * shadow without a visible body, and after Frames the tests read pixels through Gray or At and
 * counts through Stats.
 */
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrackMesh.h"
#include "platform/spline/Spline.h"

using namespace Platform;

namespace {

// A white unlit track along +Z seen from 10 units straight above the origin, on a 180 x 320
// screen: one world unit is about 28 pixels and the origin is the middle, x 90, y 160.
class ShadowRenderTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 10, 0});
        cam.GetTransform().SetEulerAngles({90, 0, 0});
        GameObject& go = Make("Track");
        auto& spline = go.AddComponent<Spline>();
        const std::vector<Vec3> points{{0, 0, -20}, {0, 0, 0}, {0, 0, 20}};
        spline.AppendPoints(points);
        auto& renderer = go.AddComponent<MeshRenderer>();
        // The renderer supplies the material, while TrackMesh makes the geometry.
        renderer.mesh = PrimitiveType::None;
        renderer.GetMaterial(0)->color = Color::White();
        renderer.GetMaterial(0)->unlit = true;
        auto& track = go.AddComponent<TrackMesh>();
        track.spline = &spline;
        // Eight units are about 222 pixels, wider than the 180-pixel screen, so the sampled points
        // around a shadow lie on white track.
        track.width = 8;
        track.thickness = 0;
    }
    BlobShadow& Caster(Vec3 feet, float radius = 1) {
        GameObject& go = Make("Runner");
        go.GetTransform().SetPosition(feet);
        auto& shadow = go.AddComponent<BlobShadow>();
        shadow.radius = radius;
        shadow.opacity = 0.5f;
        return shadow;
    }
    const RenderStats& Stats() { return GetEngine().Get<RenderSystem>().Stats(); }
    int Gray(int x, int y) const {
        Pixel p = At(x, y);
        return (p.r + p.g + p.b) / 3;
    }
};

TEST_F(ShadowRenderTest, DarkestUnderTheFeetAndFadingToNothingAtItsRim) {
    Caster({0, 0, 0});
    Frames(2);
    EXPECT_EQ(Stats().shadows, 1);
    // A radius of 1 is about 28 pixels, so 14 is half way out, 27 just inside the rim and 40 clear
    // of the shadow.
    const int middle = Gray(90, 160), half = Gray(90 + 14, 160), rim = Gray(90 + 27, 160),
              outside = Gray(90 + 40, 160);
    EXPECT_GT(outside, 245) << "the bare track";
    const Color& shade = GetEngine().Get<RenderSystem>().shadowColor;
    // White blended half and half with the shadow's mean colour; a black shadow, for example,
    // would give 128.
    const int halfDark = Testing::Byte(0.5f + 0.5f * (shade.r + shade.g + shade.b) / 3);
    EXPECT_NEAR(middle, halfDark, 4) << "half way to the shadow's colour at opacity 0.5";
    EXPECT_GT(half, middle + 20);
    EXPECT_LT(half, outside - 20);
    EXPECT_GT(rim, outside - 8) << "no hard edge at the rim";
    // Round: as dark half a radius along the track as across it.
    EXPECT_NEAR(Gray(90, 160 - 14), half, 8);
}

TEST_F(ShadowRenderTest, HiddenUnderWhatStandsOnIt) {
    Caster({0, 0, 0});
    auto& box = Make("Block").AddComponent<MeshRenderer>();
    // The unit cube stands on the track from height 0 to 1 and hides the middle of the wider
    // shadow.
    box.GetTransform().SetPosition({0, 0.5f, 0});
    box.GetMaterial(0)->color = Color(0, 0, 1, 1);
    box.GetMaterial(0)->unlit = true;
    Frames(2);
    Pixel p = At(90, 160);
    EXPECT_LT(p.r, 10);
    EXPECT_GT(p.b, 245) << "the block, not darkened by the shadow under it";
}

TEST_F(ShadowRenderTest, SixHundredShadowsCostOneDrawCall) {
    Frames(1);
    // The baseline holds the track and whatever else the scene draws, so the difference is the
    // shadows' own cost.
    const int without = Stats().drawCalls;
    // Twenty columns from x -3.3 to 3.35 and thirty rows from z -5 to 5.15, so each shadow lies on
    // the track and at least partly in view.
    for (int i = 0; i < 600; ++i)
        Caster({static_cast<float>(i % 20) * 0.35f - 3.3f, 0, static_cast<float>(i / 20) * 0.35f - 5}, 0.3f);
    Frames(1);
    EXPECT_EQ(Stats().shadows, 600);
    EXPECT_EQ(Stats().drawCalls, without + 1);
}

} // namespace
