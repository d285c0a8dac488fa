/*
 * Draws small scenes through the real GL ES renderer and compares single pixels, draw statistics,
 * screenshots and shader build errors with what they should be. SetUp places a camera, a sun and a
 * sky with known colours; a test adds meshes or changes the shared RenderEnvironment, calls
 * Frames, and then reads At or Stats, which describe the frame just drawn. The BuildProgram cases
 * need just the context, not the scene.
 */
#include <string>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/GlesCommon.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

using namespace Platform;

namespace {

class GlesRendererTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // scene would be built with no GL context.
        if (IsSkipped()) return;
        GameObject& cam = Make("Main Camera");
        camera = &cam;
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        // The light shines along the camera's view, so faces turned to the camera are fully lit.
        Make("Sun").AddComponent<Light>();
        RenderEnvironment& env = RenderSettings::Current();
        env.ambientMode = AmbientMode::Flat;
        // Black ambient light adds nothing, so a face shows its plain material colour when lit and
        // its shadow colour when not.
        env.ambientSkyColor = Color::Black();
        // The asset store takes ownership of the sky; the environment holds a plain pointer to it.
        auto sky = std::make_unique<Material>();
        sky->color = Color(0.1f, 0.5f, 0.9f, 1);
        sky->SetColor("_HorizonColor", Color(0.9f, 0.9f, 0.8f, 1));
        env.skyboxMaterial =
            static_cast<Material*>(&GetEngine().Assets().Add("materials/Sky.json", std::move(sky)));
    }
    // A 3-unit cube at the origin. Its front face is 8.5 units from the camera and covers the
    // middle of the screen, where tests read (90, 160).
    MeshRenderer& Box(Color color) {
        auto& r = Make("Box").AddComponent<MeshRenderer>();
        r.GetTransform().SetLocalScale(Vec3(3));
        r.GetMaterial(0)->color = color;
        r.GetMaterial(0)->shadowColor = Color(0, 0, 0.2f, 1);
        return r;
    }
    GameObject* camera = nullptr;
    // Allows 3 steps of 255 per channel for rounding in the shader and framebuffer. Alpha is not
    // compared.
    static void ExpectNear(Pixel p, Color c, int tolerance = 3) {
        EXPECT_NEAR(p.r, Testing::Byte(c.r), tolerance);
        EXPECT_NEAR(p.g, Testing::Byte(c.g), tolerance);
        EXPECT_NEAR(p.b, Testing::Byte(c.b), tolerance);
    }
};

TEST_F(GlesRendererTest, SkyTopAndLitFaceTowardsTheCamera) {
    Box(Color(0.8f, 0.2f, 0.2f, 1));
    Frames(1);
    ASSERT_EQ(width, 180);
    ASSERT_EQ(height, 320);
    ExpectNear(At(90, 0), Color(0.1f, 0.5f, 0.9f, 1));
    ExpectNear(At(90, 160), Color(0.8f, 0.2f, 0.2f, 1));
    const RenderStats& stats = GetEngine().Get<RenderSystem>().Stats();
    EXPECT_EQ(stats.drawCalls, 2);
    // The sky is a single triangle and the cube has 12; the sky counts as a draw call but not as
    // an instance.
    EXPECT_EQ(stats.triangles, 1 + 12);
    EXPECT_EQ(stats.instances, 1);
}

TEST_F(GlesRendererTest, TheSkyMeetsTheGroundAtTheHorizonWhereverTheCameraLooks) {
    const Color top(0.1f, 0.5f, 0.9f, 1), horizon(0.9f, 0.9f, 0.8f, 1);
    // Looking level: the middle row is the horizon, the top row 30 degrees up.
    Frames(1);
    ExpectNear(At(90, 0), top);
    ExpectNear(At(90, 160), horizon);
    // Looking down by 30 degrees: the top row is now the horizon and all below it too, whatever
    // the screen height.
    camera->GetTransform().SetRotation(Math::Euler({30, 0, 0}));
    Frames(1);
    // Row 1 may already lie a little off the exact horizon, hence the wider tolerance.
    ExpectNear(At(90, 1), horizon, 8);
    ExpectNear(At(90, 160), horizon);
    ExpectNear(At(90, 318), horizon);
}

TEST_F(GlesRendererTest, FaceTurnedFromTheLightShowsTheShadowColour) {
    Box(Color(0.8f, 0.2f, 0.2f, 1));
    // Turned half round, the light travels towards the camera and reaches the box from behind, so
    // the visible face gets none of it.
    GetEngine().Find("Sun")->GetTransform().SetEulerAngles({0, 180, 0});
    Frames(1);
    ExpectNear(At(90, 160), Color(0, 0, 0.2f, 1));
}

TEST_F(GlesRendererTest, LinearFogHidesWhatLiesBeyondItsEnd) {
    Box(Color(0.8f, 0.2f, 0.2f, 1));
    RenderEnvironment& env = RenderSettings::Current();
    env.fog = true;
    env.fogMode = FogMode::Linear;
    env.fogStartDistance = 1;
    // The box's face is 8.5 units away, well past 5, so the fog covers it completely and its red
    // must not show through.
    env.fogEndDistance = 5;
    env.fogColor = Color(0.3f, 0.6f, 0.3f, 1);
    Frames(1);
    ExpectNear(At(90, 160), env.fogColor);
}

TEST_F(GlesRendererTest, AGrazingSurfaceTakesTheReflectedSkysTintFaceOnNone) {
    // A floor under the camera, seen more and more grazing towards the horizon.
    auto& floor = Make("Floor").AddComponent<MeshRenderer>();
    floor.mesh = PrimitiveType::Plane;
    floor.GetTransform().SetPosition({0, -1, 0});
    floor.GetTransform().SetLocalScale(Vec3(20));
    floor.GetMaterial(0)->color = Color(0.2f, 0.2f, 0.2f, 1);
    // The same as the lit colour, so light and shade cannot change the floor and a difference
    // between the two frames comes from the reflection.
    floor.GetMaterial(0)->shadowColor = Color(0.2f, 0.2f, 0.2f, 1);
    GetEngine().Find("Sun")->GetTransform().SetEulerAngles({90, 0, 0});
    RenderEnvironment& env = RenderSettings::Current();
    env.reflectionIntensity = 0;
    Frames(1);
    // Row 200 is 40 rows below the horizon, a view about 8 degrees down that meets the floor some
    // 7 units ahead. The pixel is copied, since the next frame replaces the captured ones.
    const Pixel plain = At(90, 200);
    env.reflectionIntensity = 1;
    Frames(1);
    const Pixel tinted = At(90, 200);
    EXPECT_GT(tinted.b, plain.b + 5) << "the blue sky is seen in the floor";
    // Face-on nothing changes: the lit box keeps its exact colour.
    Box(Color(0.8f, 0.2f, 0.2f, 1));
    // Back along the view; the straight-down light set for the floor would leave the box's front
    // face unlit.
    GetEngine().Find("Sun")->GetTransform().SetEulerAngles({0, 0, 0});
    Frames(1);
    ExpectNear(At(90, 160), Color(0.8f, 0.2f, 0.2f, 1));
}

TEST_F(GlesRendererTest, ManyIdenticalMeshesCostOneDrawCall) {
    // Ten columns and twenty rows, from (-5, -5) to (4, 4.5). The balls differ in position alone,
    // so they can share one instanced call; the sky is the second.
    for (int i = 0; i < 200; ++i) {
        auto& r = Make("Ball").AddComponent<MeshRenderer>();
        r.mesh = PrimitiveType::Sphere;
        r.GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) * 0.5f - 5, 5});
    }
    Frames(1);
    const RenderStats& stats = GetEngine().Get<RenderSystem>().Stats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 200);
}

TEST_F(GlesRendererTest, ScreenshotHoldsTheFramePixels) {
    Box(Color(0.2f, 0.8f, 0.2f, 1));
    Frames(2);
    std::string path = dataDir.File("shot.png");
    ASSERT_TRUE(GetEngine().Get<RenderSystem>().SaveScreenshot(path));
    int w = 0, h = 0;
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadImage(path, w, h, read));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // PNG is lossless, so the file must match the captured frame byte for byte, including the
    // order of its rows.
    EXPECT_EQ(read, pixels);
}

TEST_F(GlesRendererTest, ScreenshotToAnUnwritablePlaceFailsWithOneLine) {
    Frames(1);
    LogCapture log;
    EXPECT_FALSE(GetEngine().Get<RenderSystem>().SaveScreenshot(dataDir.File("missing/folder/shot.png")));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// Building a program: a good pair links; a shader that does not compile, or a pair whose
// interfaces do not match, gives 0 and one error line naming the program and the stage.
struct ProgramCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* error; ///< what the one error line says; null when the program builds
};

// The pair agrees on vColor. The version line must come first in each source, and a fragment
// shader in ES has to state its float precision.
const char* goodVertex = "#version 300 es\nout vec4 vColor;\nvoid main() { vColor = vec4(1.0); "
                         "gl_Position = vec4(0.0); }\n";
const char* goodFragment = "#version 300 es\nprecision mediump float;\nin vec4 vColor;\nout vec4 o;\n"
                           "void main() { o = vColor; }\n";

class BuildProgramTest : public Testing::OffscreenTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(BuildProgramTest, BuildsOrSaysWhy) {
    if (IsSkipped()) return;
    const ProgramCase& c = GetParam();
    LogCapture log;
    // "probe" is the program name the expected error texts quote.
    const unsigned program = BuildProgram(c.vertex, c.fragment, "probe");
    if (!c.error) {
        EXPECT_NE(program, 0u);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        // The caller owns a program that was built and has to delete it.
        glDeleteProgram(program);
        return;
    }
    EXPECT_EQ(program, 0u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // Together with the total above, this proves that the single error is the expected one.
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
}

// In the last case each shader compiles by itself; vMissing has no matching output in the vertex
// shader, so the failure shows up at linking.
INSTANTIATE_TEST_SUITE_P(
    Shaders, BuildProgramTest,
    ::testing::Values(
        ProgramCase{"Good", goodVertex, goodFragment, nullptr},
        ProgramCase{"VertexDoesNotCompile", "#version 300 es\nvoid main() { gl_Position = nope; }\n",
                    goodFragment, "the probe shader does not compile"},
        ProgramCase{"FragmentDoesNotCompile", goodVertex, "#version 300 es\nvoid main() { broken }\n",
                    "the probe shader does not compile"},
        ProgramCase{"InterfacesDoNotMatch", goodVertex,
                    "#version 300 es\nprecision mediump float;\nin vec4 vMissing;\nout vec4 o;\n"
                    "void main() { o = vMissing; }\n",
                    "the probe shader does not link"}),
    [](const ::testing::TestParamInfo<ProgramCase>& p) { return std::string(p.param.name); });

} // namespace
