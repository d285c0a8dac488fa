/*
 * Runs the small effect components on bare objects and compares the transform, scale or texture
 * they produce with worked values. Parameterised suites cover those with many settings, while
 * single tests cover the rest. Components that act on waking are set up on an inactive object and
 * then switched on; the others are driven by Step. Random ranges are given equal ends, so that a
 * draw has one possible result.
 */
#include <cmath>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/rig/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "run/effects/DisableRandom.h"
#include "run/effects/FitInParent.h"
#include "run/effects/NavMeshHelper.h"
#include "run/effects/NimbCameraBillboard.h"
#include "run/effects/ObjectPop.h"
#include "run/effects/ObjectRandom.h"
#include "run/effects/ObjectRotation.h"
#include "run/effects/RenderTextureFromCamera.h"
#include "run/effects/StepRotator.h"
#include "run/effects/TransformRandom.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class EffectHelpersTest : public Testing::EngineTest {};

TEST_F(EffectHelpersTest, EveryHelperIsKnownToSceneFiles) {
    // Scene files refer to components by these strings, so a renamed or unregistered type would no
    // longer be found when a scene is loaded.
    for (const char* name :
         {"Utils.StepRotator", "Utils.FitInParent", "Utils.NimbCameraBillboard",
          "NimbKit.Helpers.ObjectRandom", "NimbKit.Helpers.ObjectRotation", "NimbKit.Helpers.ObjectPop",
          "NimbKit.Helpers.NavMeshHelper", "NimbGame.Utils.TransformRandom", "NimbGame.Utils.DisableRandom"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

struct StepCase {
    const char* name;
    int steps;
    Utils::StepRotator::RotationDirections direction;
    std::set<int> angles; ///< every angle shown over a turn, 0..359
};

class StepRotatorTest : public EffectHelpersTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepRotatorTest, ShowsOnlyWholeSteps) {
    GameObject& go = Make("Spinner");
    auto& r = go.AddComponent<Utils::StepRotator>();
    r.rotateStep = GetParam().steps;
    r.rotationDirection = GetParam().direction;
    // The turn starts when enabled: enabling again with the case's settings restarts it.
    r.SetEnabled(false);
    r.SetEnabled(true);
    std::set<int> seen;
    // 120 frames are two seconds, in which each expected angle has to turn up at least once.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        int z = static_cast<int>(std::lround(go.GetTransform().LocalEulerAngles().z));
        // C++ keeps the sign in a remainder, so the sum brings angles into 0..359: -90 becomes
        // (-90 + 360) % 360 = 270, and a rounded 360 becomes 0.
        seen.insert(((z % 360) + 360) % 360);
    }
    // Comparing whole sets fails both for a missing step and for an angle between two steps, such
    // as 37.
    EXPECT_EQ(seen, GetParam().angles);
    r.SetEnabled(false);
    Vec3 stopped = go.GetTransform().LocalEulerAngles();
    Step(30);
    EXPECT_EQ(go.GetTransform().LocalEulerAngles(), stopped) << "disabled, it stays where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepRotatorTest,
    ::testing::Values(
        StepCase{"FourRight", 4, Utils::StepRotator::RotationDirections::Right, {0, 90, 180, 270}},
        StepCase{"FourLeft", 4, Utils::StepRotator::RotationDirections::Left, {0, 90, 180, 270}},
        StepCase{"EightRight",
                 8,
                 Utils::StepRotator::RotationDirections::Right,
                 {0, 45, 90, 135, 180, 225, 270, 315}}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return p.param.name; });

// Sizes of parent and child, the directions to fit in, and the uniform scale expected on x and y.
struct FitCase {
    const char* name;
    Vec2 parent, child;
    bool width, height;
    float scale;
};

class FitInParentTest : public EffectHelpersTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitInParentTest, ScalesTheChildToItsParent) {
    const FitCase& c = GetParam();
    GameObject& outer = Make("Parent");
    outer.AddComponent<RectTransform>().SetSizeDelta(c.parent);
    GameObject& inner = Make("Child", &outer.GetTransform());
    inner.AddComponent<RectTransform>().SetSizeDelta(c.child);
    auto& fit = inner.AddComponent<Utils::FitInParent>();
    fit.SetFitInWidth(c.width);
    fit.SetFitInHeight(c.height);
    Step();
    EXPECT_FLOAT_EQ(inner.GetTransform().LocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(inner.GetTransform().LocalScale().y, c.scale);
}

// The scale is parent size over child size, the smaller ratio when both directions count: 200/100
// = 2 and 100/100 = 1 give 1. A ratio of 20/100 = 0.2 is raised to the minimum of 0.25. A parent
// with a zero side would give a scale of 0, so the child is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Fits, FitInParentTest,
    ::testing::Values(FitCase{"BothTakeTheSmaller", {200, 100}, {100, 100}, true, true, 1},
                      FitCase{"WidthOnly", {200, 100}, {100, 100}, true, false, 2},
                      FitCase{"HeightOnly", {200, 100}, {100, 100}, false, true, 1},
                      FitCase{"ClampedToAQuarter", {20, 20}, {100, 100}, true, true, 0.25f},
                      FitCase{"NeitherLeavesItAlone", {20, 20}, {100, 100}, false, false, 1},
                      FitCase{"EmptyParentLeavesItAlone", {0, 50}, {100, 100}, true, true, 1}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return p.param.name; });

TEST_F(EffectHelpersTest, FitInParentFollowsItsOwnResize) {
    // Under a canvas, whose layout tells of size changes.
    GameObject& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& outer = Make("Parent", &canvas.GetTransform());
    outer.AddComponent<RectTransform>().SetSizeDelta({200, 200});
    GameObject& inner = Make("Child", &outer.GetTransform());
    auto& rt = inner.AddComponent<RectTransform>();
    rt.SetSizeDelta({100, 100});
    inner.AddComponent<Utils::FitInParent>();
    Step();
    EXPECT_FLOAT_EQ(inner.GetTransform().LocalScale().x, 2);
    // The width now decides: 200/400 = 0.5. No setter of the component is called, so the new scale
    // can come only from the size change.
    rt.SetSizeDelta({400, 100});
    Step();
    EXPECT_FLOAT_EQ(inner.GetTransform().LocalScale().x, 0.5f);
}

TEST_F(EffectHelpersTest, BillboardTakesTheCamerasRotation) {
    GameObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetEulerAngles({20, 35, 0});
    GameObject& sign = Make("Sign");
    sign.AddComponent<Utils::NimbCameraBillboard>();
    Step();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    Quat a = sign.GetTransform().Rotation(), b = cam.GetTransform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST_F(EffectHelpersTest, ObjectRandomMovesInItsOwnFrameAndGoesBack) {
    // Created inactive because the component records the default pose and applies its offsets on
    // waking, which must not happen before the pose and ranges are set.
    GameObject& go = GameObject::CreateInactive("Rock");
    go.GetTransform().SetPosition({10, 0, 0});
    go.GetTransform().SetEulerAngles({0, 90, 0});
    auto& r = go.AddComponent<NimbKit::Helpers::ObjectRandom>();
    r.randomPosX = {2, 2};
    r.randomPosZ = {0, 0};
    r.randomRotY = {30, 30};
    go.SetActive(true);
    // Two units along its own right, which the 90 degree turn points down world -Z.
    Vec3 p = go.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    EXPECT_NEAR(go.GetTransform().EulerAngles().y, 120, 1e-3f);
    // Both returns take 0.2 s, or 12 frames, and run side by side; 30 frames leave time to spare.
    r.GoToDefaultPosition(0.2f);
    r.GoToDefaultRotation(0.2f);
    Step(30);
    EXPECT_NEAR(glm::distance(go.GetTransform().Position(), Vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(go.GetTransform().EulerAngles().y, 90, 1e-3f);
}

TEST_F(EffectHelpersTest, TransformRandomMovesInItsParentsSpace) {
    GameObject& parent = Make("Holder");
    parent.GetTransform().SetEulerAngles({0, 180, 0});
    GameObject& go = GameObject::CreateInactive("Tree", &parent.GetTransform());
    go.GetTransform().SetLocalPosition({1, 0, 0});
    auto& r = go.AddComponent<NimbGame::Utils::TransformRandom>();
    r.randomPosX = {0, 0};
    r.randomPosZ = {3, 3};
    r.randomRotY = {45, 45};
    go.SetActive(true);
    // The default is the position before the shift. The offset is then added in local coordinates,
    // (1, 0, 0) + (0, 0, 3) = (1, 0, 3), whatever way the parent is turned.
    EXPECT_EQ(r.DefaultLocalPosition(), Vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(go.GetTransform().LocalPosition(), Vec3(1, 0, 3)), 0, 1e-5f);
    EXPECT_NEAR(go.GetTransform().LocalEulerAngles().y, 45, 1e-3f);
}

TEST_F(EffectHelpersTest, ObjectRotationTurnsAndBobsWithinItsDistance) {
    GameObject& go = Make("Coin");
    auto& r = go.AddComponent<NimbKit::Helpers::ObjectRotation>();
    r.loopDuration = 1;
    r.moveUpDistance = 0.5f;
    // The lowest value starts at 1, above the 0.5 the bobbing may reach, so the first frame
    // replaces it.
    float highest = 0, lowest = 1;
    std::set<int> headings;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        float y = go.GetTransform().LocalPosition().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        // Dividing by 45 sorts headings into eight sectors: 100 degrees falls into sector 2. In
        // 150 frames the object turns two and a half times, so at least six of them must be seen.
        headings.insert(static_cast<int>(go.GetTransform().LocalEulerAngles().y) / 45);
    }
    EXPECT_GT(highest, 0.45f);
    EXPECT_LE(highest, 0.5f + 1e-4f);
    EXPECT_GE(lowest, -1e-4f);
    EXPECT_GE(headings.size(), 6u) << "a whole turn a second";
}

struct DisableCase {
    const char* name;
    float probability;
    bool active;
};

class DisableRandomTest : public EffectHelpersTest, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(DisableRandomTest, DrawsWhenItWakes) {
    // Repeated because a single draw could come out right by chance.
    for (int i = 0; i < 20; ++i) {
        // Set up before it wakes: an added component wakes at once on an active object.
        GameObject& go = GameObject::CreateInactive("Flower");
        go.AddComponent<NimbGame::Utils::DisableRandom>().disableProbability = GetParam().probability;
        go.SetActive(true);
        EXPECT_EQ(go.ActiveSelf(), GetParam().active);
    }
}

// The certain cases lie at the ends: 1 must switch the object off at each draw, and -1 lies below
// what a draw from 0 to 1 can give, so it never does.
INSTANTIATE_TEST_SUITE_P(Probabilities, DisableRandomTest,
                         ::testing::Values(DisableCase{"Always", 1, false}, DisableCase{"Never", -1, true}),
                         [](const ::testing::TestParamInfo<DisableCase>& p) { return p.param.name; });

struct TextureSizeCase {
    const char* name;
    Vec2 rect;
    float factor;
    glm::ivec2 size; ///< (0, 0): no texture
};

class RenderTextureFromCameraTest : public EffectHelpersTest,
                                    public ::testing::WithParamInterface<TextureSizeCase> {
protected:
    // Hides the Make inherited from the fixture, which is why the calls inside name
    // EffectHelpersTest. The portrait stays inactive until its camera, image and factor are set,
    // since waking uses them.
    Utils::RenderTextureFromCamera& Make(Vec2 rect, float factor) {
        GameObject& cam = EffectHelpersTest::Make("Portrait Camera");
        camera = &cam.AddComponent<Camera>();
        GameObject& canvas = EffectHelpersTest::Make("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& go = GameObject::CreateInactive("Portrait", &canvas.GetTransform());
        rt = &go.AddComponent<RectTransform>();
        rt->SetSizeDelta(rect);
        image = &go.AddComponent<RawImage>();
        auto& r = go.AddComponent<Utils::RenderTextureFromCamera>();
        r.camera = camera;
        r.rawImage = image;
        r.sizeFactor = factor;
        go.SetActive(true);
        // One frame lets the canvas lay out the rectangle before a test looks at the texture.
        Step();
        return r;
    }
    Camera* camera = nullptr;
    RectTransform* rt = nullptr;
    RawImage* image = nullptr;
};

TEST_P(RenderTextureFromCameraTest, SizesTheTextureAfterTheRectangle) {
    const TextureSizeCase& c = GetParam();
    auto& r = Make(c.rect, c.factor);
    // Checked before the early return, because the camera is set up even when no texture is made.
    EXPECT_EQ(camera->clearFlags, Camera::ClearFlags::SolidColor);
    if (c.size == glm::ivec2(0)) {
        EXPECT_EQ(r.Texture(), nullptr);
        EXPECT_FALSE(camera->targetTexture);
        return;
    }
    ASSERT_NE(r.Texture(), nullptr);
    EXPECT_EQ(r.Texture()->Width(), c.size.x);
    EXPECT_EQ(r.Texture()->Height(), c.size.y);
    EXPECT_EQ(r.Texture()->DepthBits(), 16);
    EXPECT_EQ(camera->targetTexture.Get(), r.Texture());
    EXPECT_EQ(image->Texture(), r.Texture());
    EXPECT_NE(Camera::Main(), camera) << "a camera drawing into a texture is not the main camera";
}

// Size times factor is rounded, halves to the even neighbour: 101 * 0.5 = 50.5 gives 50 and 103 *
// 0.5 = 51.5 gives 52. 5000 * 2.5 = 12500 is too wide, and a zero side leaves nothing to draw
// into, so neither makes a texture.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderTextureFromCameraTest,
                         ::testing::Values(TextureSizeCase{"AsTheRectangle", {200, 100}, 1, {200, 100}},
                                           TextureSizeCase{"HalvesRoundToEven", {101, 103}, 0.5f, {50, 52}},
                                           TextureSizeCase{"TooBigMakesNone", {5000, 100}, 2.5f, {0, 0}},
                                           TextureSizeCase{"ZeroMakesNone", {0, 100}, 1, {0, 0}}),
                         [](const ::testing::TestParamInfo<TextureSizeCase>& p) { return p.param.name; });

TEST_F(RenderTextureFromCameraTest, ANewTextureOnlyWhenTheRoundedSizeChanges) {
    auto& r = Make({200, 100}, 0.5f);
    // This reference does not keep the texture alive: it turns empty once the texture is
    // destroyed, which is how the release is seen below.
    Ref<RenderTexture> first(r.Texture());
    // 200.6 * 0.5 = 100.3 and 100.4 * 0.5 = 50.2 round to the old size, so the same texture must
    // stay. The width of 300 below gives 150 and forces a new one.
    rt->SetSizeDelta({200.6f, 100.4f}); // still 100 x 50
    Step();
    EXPECT_EQ(r.Texture(), first.Get());
    rt->SetSizeDelta({300, 100});
    Step();
    EXPECT_FALSE(first) << "the old texture is released";
    ASSERT_NE(r.Texture(), nullptr);
    EXPECT_EQ(r.Texture()->Width(), 150);
    EXPECT_EQ(camera->targetTexture.Get(), r.Texture());
    // Destroy takes effect during the following Step, so the camera is checked after it. A target
    // left in place would point at a texture whose owner is gone.
    Destroy(r.GetGameObject());
    Step();
    EXPECT_FALSE(camera->targetTexture) << "the camera draws to the screen again";
}

} // namespace
