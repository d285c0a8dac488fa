#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/rig/Camera.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Counts the callbacks instead of keeping a flag, so a repeated call for an unchanged state would
// show up as a number that is too high.
class VisibilityWatcher : public Component {
    GRAVIK_OBJECT(VisibilityWatcher, Component)

public:
    int seen = 0, lost = 0;
    void OnBecameVisible() override { ++seen; }
    void OnBecameInvisible() override { ++lost; }
};
GRAVIK_REGISTER(VisibilityWatcher, "Testing.VisibilityWatcher")

class DrawListTest : public Testing::EngineTest {
protected:
    // The camera looks along +z from here, so a shape at depth z is z + 10 units away. No Camera
    // component is added: the tag alone is enough for a view to be resolved.
    DrawListTest() {
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    // Without a shared material the list stays empty, which is the state
    // RendererWithoutMaterialGetsAnInstanceOnRequest starts from. A material that is passed in is
    // stored as a bare pointer and must outlive the renderer's use of it.
    MeshRenderer& Add(PrimitiveType type, Vec3 position, Material* shared = nullptr) {
        GameObject& go = Make("Shape");
        go.GetTransform().SetPosition(position);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = type;
        if (shared) r.materials.push_back(shared);
        return r;
    }
    // The counter gives every material its own asset path, so a second one in the same test does
    // not collide with the first. The assets own the material and the caller only gets a
    // reference.
    Material& SharedMaterial(Color c) {
        auto m = std::make_unique<Material>();
        m->color = c;
        return static_cast<Material&>(
            GetEngine().Assets().Add("materials/Test" + std::to_string(++count) + ".json", std::move(m)));
    }
    // The aspect of 9:16 is a portrait view, narrower than it is high, so shapes leave it sooner
    // to the side than upwards.
    const DrawList& Build() {
        RenderSystem& rs = GetEngine().Get<RenderSystem>();
        return rs.BuildDrawList(rs.ResolveView(9.0f / 16.0f));
    }
    int count = 0;
};

TEST_F(DrawListTest, IdenticalMeshesShareOneBatch) {
    for (int i = 0; i < 50; ++i)
        Add(PrimitiveType::Box, {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) * 0.3f - 1, 5});
    // The spheres differ only in their mesh and must form a second batch that starts where the 50
    // boxes end.
    for (int i = 0; i < 30; ++i) Add(PrimitiveType::Sphere, {static_cast<float>(i % 3), 0, 8});
    const DrawList& list = Build();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].mesh, Mesh::Primitive(PrimitiveType::Box).get());
    EXPECT_EQ(list.batches[0].count, 50);
    EXPECT_EQ(list.batches[1].first, 50);
    EXPECT_EQ(list.batches[1].count, 30);
    // A box has two triangles on each of six faces, so the boxes add 50 * 12 = 600.
    EXPECT_EQ(list.triangles, 50 * 12 + 30 * Mesh::Primitive(PrimitiveType::Sphere)->TriangleCount());
}

TEST_F(DrawListTest, WhatTheCameraCannotSeeIsLeftOut) {
    Add(PrimitiveType::Box, {0, 0, 0});
    Add(PrimitiveType::Box, {0, 0, -20});  // behind the camera
    Add(PrimitiveType::Box, {0, 0, 2000}); // beyond the far plane
    Add(PrimitiveType::Box, {0, 0, 0}).SetEnabled(false);
    const DrawList& list = Build();
    EXPECT_EQ(list.instances.size(), 1u);
    // Four boxes were added but only two count as culled: the disabled one is skipped without
    // being counted.
    EXPECT_EQ(list.culled, 2);
}

TEST_F(DrawListTest, WithoutCameraNothingIsDrawn) {
    // Taking the tag away leaves the object in place but no longer usable as the camera, so even a
    // box straight ahead is left out.
    GetEngine().Find("Main Camera")->SetTag("Untagged");
    Add(PrimitiveType::Box, {0, 0, 0});
    EXPECT_TRUE(Build().instances.empty());
}

TEST_F(DrawListTest, MaterialInstanceChangesOnlyItsRenderer) {
    Material& shared = SharedMaterial({0, 0, 1, 1});
    MeshRenderer& a = Add(PrimitiveType::Box, {0, 0, 0}, &shared);
    MeshRenderer& b = Add(PrimitiveType::Box, {1, 0, 0}, &shared);
    // The first call replaces the shared material in this slot by a copy that starts with the same
    // values; the later call must return that same copy. Writing to the shared one instead would
    // recolour every renderer that uses it.
    Material* own = a.GetMaterial(0);
    ASSERT_NE(own, &shared);
    EXPECT_EQ(own->GetColor("_Color"), Color(0, 0, 1, 1));
    own->SetColor("_Color", Color(1, 0, 0, 1));
    own->SetColor("_RimColor", Color(0, 1, 0, 0.5f));
    EXPECT_EQ(a.GetMaterial(0), own);
    EXPECT_EQ(shared.color, Color(0, 0, 1, 1));
    // DisplayedMaterial only looks and makes no copy, so b can be checked without giving it an
    // instance of its own.
    EXPECT_EQ(b.DisplayedMaterial(0), &shared);
    const DrawList& list = Build();
    ASSERT_EQ(list.instances.size(), 2u);
    EXPECT_EQ(list.instances[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(list.instances[0].rimColor, Vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(list.instances[1].color, Vec4(0, 0, 1, 1));
}

TEST_F(DrawListTest, RendererWithoutMaterialGetsAnInstanceOnRequest) {
    MeshRenderer& r = Add(PrimitiveType::Sphere, {0, 0, 0});
    EXPECT_EQ(r.DisplayedMaterial(0), nullptr);
    // Slot 0 gets a new white material although the list is empty, while index 1 below returns
    // null and logs an error.
    Material* m = r.GetMaterial(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, Color::White());
    LogCapture log;
    EXPECT_EQ(r.GetMaterial(1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no material at index 1"), 1);
}

TEST_F(DrawListTest, UnknownColourPropertyReadsWhiteAndWarnsOnce) {
    Material m;
    m.SetName("Body");
    LogCapture log;
    EXPECT_EQ(m.GetColor("_Glow"), Color::White());
    EXPECT_EQ(m.GetColor("_Glow"), Color::White());
    // Two reads of the same missing property leave one warning, which keeps a lookup in every
    // frame from flooding the log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Material 'Body' has no colour property '_Glow'"), 1);
    // Setting an unknown property creates it, so the same name then reads back its value instead
    // of white.
    m.SetColor("_Glow", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m.HasColor("_Glow"));
    EXPECT_EQ(m.GetColor("_Glow"), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(DrawListTest, BrightestLightLightsTheWorld) {
    // The weaker light is made first, so simply taking the first light found would fail here.
    GameObject& dim = Make("Dim");
    dim.AddComponent<Light>().intensity = 0.2f;
    GameObject& sun = Make("Sun");
    // A pitch of 90 degrees turns the forward direction from +z to straight down, hence y = -1
    // below.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    Light& light = sun.AddComponent<Light>();
    light.color = Color(1, 0.5f, 0.5f, 1);
    light.intensity = 2;
    const DrawList& list = Build();
    EXPECT_NEAR(list.lightDirection.y, -1, 1e-5f);
    // The colour is multiplied by the intensity with alpha left alone: (1, 0.5, 0.5) times 2 gives
    // (2, 1, 1). With the sun off, the white dim light gives 0.2 in each channel.
    EXPECT_EQ(list.lightColor, Color(2, 1, 1, 1));
    light.SetEnabled(false);
    EXPECT_EQ(Build().lightColor, Color(0.2f, 0.2f, 0.2f, 1));
}

TEST_F(DrawListTest, TheCameraComponentSetsLensAndView) {
    GameObject& cam = *GetEngine().Find("Main Camera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 30;
    camera.farClipPlane = 20;
    Add(PrimitiveType::Box, {0, 0, 5});  // 15 away: seen
    Add(PrimitiveType::Box, {0, 0, 15}); // 25 away: beyond the far plane
    RenderSystem& rs = GetEngine().Get<RenderSystem>();
    ViewSetup view = rs.ResolveView(1);
    EXPECT_EQ(view.fieldOfView, 30);
    EXPECT_EQ(view.projection, camera.ProjectionMatrix(1));
    EXPECT_EQ(rs.BuildDrawList(view).instances.size(), 1u);
    // A shake's override moves the view without moving the camera object.
    Mat4 shaken = glm::translate(Mat4(1), Vec3(0.5f, 0, 0)) * camera.DefaultViewMatrix();
    // The translation is multiplied on the left of the view matrix, so it shifts along the view's
    // own x axis. ResolveView has to be called again to pick it up, as the earlier ViewSetup is a
    // finished result.
    camera.SetViewMatrixOverride(shaken);
    EXPECT_EQ(rs.ResolveView(1).view, shaken);
    camera.ResetViewMatrix();
    EXPECT_EQ(rs.ResolveView(1).view, camera.DefaultViewMatrix());
}

TEST_F(DrawListTest, ScreenInsetsFrameThePictureInTheBandBetweenThem) {
    GameObject& cam = *GetEngine().Find("Main Camera");
    Camera& camera = cam.AddComponent<Camera>();
    const float aspect = 0.5625f;
    auto ndc = [&](const Vec3& cameraSpace) {
        Vec4 clip = camera.ProjectionMatrix(aspect) * Vec4(cameraSpace, 1);
        return Vec3(clip) / clip.w;
    };
    // The top edge of the vertical field of view, 10 units ahead (the camera looks down -Z).
    const float edge = 10 * std::tan(glm::radians(camera.fieldOfView / 2));
    EXPECT_NEAR(ndc({0, edge, -10}).y, 1, 1e-5f);
    camera.SetScreenInsets(0.2f, 0.05f);
    // The same field of view now spans the band from 0.2 up to 0.95 of the screen's height.
    EXPECT_NEAR(ndc({0, edge, -10}).y, 1 - 2 * 0.05f, 1e-5f);
    EXPECT_NEAR(ndc({0, -edge, -10}).y, -1 + 2 * 0.2f, 1e-5f);
    EXPECT_NEAR(ndc({0, 0, -10}).y, 0.2f - 0.05f, 1e-5f);
    // Left and right keep the picture's proportions: a square stays square on the screen.
    const Vec3 corner = ndc({1, 1, -10}), centre = ndc({0, 0, -10});
    EXPECT_NEAR((corner.x - centre.x) * aspect, corner.y - centre.y, 1e-5f);
    // Depth is untouched.
    camera.SetScreenInsets(0, 0);
    const float depth = ndc({0, 0, -10}).z;
    camera.SetScreenInsets(0.2f, 0.05f);
    EXPECT_NEAR(ndc({0, 0, -10}).z, depth, 1e-6f);
    // The game's sight (what wakes up in the world) keeps the lens without the insets.
    const Mat4 framed = camera.ProjectionMatrix(aspect);
    ViewSetup view = GetEngine().Get<RenderSystem>().ResolveView(aspect);
    EXPECT_EQ(view.projection, framed);
    camera.SetScreenInsets(0, 0);
    EXPECT_EQ(view.sightProjection, camera.ProjectionMatrix(aspect));
    camera.SetScreenInsets(0.2f, 0.05f);
    // Shares out of reason are held to what leaves a picture.
    camera.SetScreenInsets(0.9f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(camera.ScreenInsetBottom(), 0.45f);
    EXPECT_EQ(camera.ScreenInsetTop(), 0);
    camera.SetScreenInsets(-1, 0);
    EXPECT_EQ(camera.ScreenInsetBottom(), 0);
}

TEST_F(DrawListTest, VisibilityCallbacksFollowTheCamera) {
    MeshRenderer& r = Add(PrimitiveType::Box, {0, 0, 0});
    auto& watcher = r.GetGameObject().AddComponent<VisibilityWatcher>();
    RenderSystem& rs = GetEngine().Get<RenderSystem>();
    ViewSetup view = rs.ResolveView(1);
    // The second argument is what Build leaves out; with it the visibility callbacks are expected.
    // The same view is built twice because the second build must not report the box again.
    rs.BuildDrawList(view, true);
    rs.BuildDrawList(view, true);
    EXPECT_TRUE(r.IsVisible());
    EXPECT_EQ(watcher.seen, 1);
    r.GetTransform().SetPosition({0, 0, -50});
    rs.BuildDrawList(view, true);
    EXPECT_FALSE(r.IsVisible());
    EXPECT_EQ(watcher.lost, 1);
}

TEST_F(DrawListTest, HeadlessFramesStillTellVisibility) {
    MeshRenderer& r = Add(PrimitiveType::Box, {0, 0, 0});
    auto& watcher = r.GetGameObject().AddComponent<VisibilityWatcher>();
    // Two frames with the box in view must still report it just once.
    Step(2);
    EXPECT_TRUE(r.IsVisible());
    EXPECT_EQ(watcher.seen, 1);
    r.GetTransform().SetPosition({0, 0, -50});
    Step();
    EXPECT_EQ(watcher.lost, 1);
    // Switching a seen renderer off also ends its visibility.
    r.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(watcher.seen, 2);
    r.SetEnabled(false);
    // The callback is checked after another frame, as it is the frame that compares the new state
    // with the last one.
    Step();
    EXPECT_EQ(watcher.lost, 2);
}

// Headless with nobody watching, only renderers on objects with a component told of visibility are
// culled: that component still hears when it comes into view and leaves it; the others read unseen.
TEST_F(DrawListTest, ARunNobodyWatchesTellsOnlyTheComponentsThatListen) {
    RestartEngine({}, true);
    GameObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    MeshRenderer& told = Add(PrimitiveType::Box, {0, 0, 0});
    auto& watcher = told.GetGameObject().AddComponent<VisibilityWatcher>();
    MeshRenderer& plain = Add(PrimitiveType::Box, {1, 0, 0});
    Step(2);
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_TRUE(told.IsVisible());
    EXPECT_FALSE(plain.IsVisible()) << "nobody asks about it";
    told.GetTransform().SetPosition({0, 0, -50});
    Step();
    EXPECT_EQ(watcher.lost, 1);
    told.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(watcher.seen, 2);
}

// Writes each visibility change of its object to one shared log, as "name+" or "name-".
class LoggingWatcher : public Component {
    GRAVIK_OBJECT(LoggingWatcher, Component)

public:
    static inline std::vector<std::string>* log = nullptr;
    void OnBecameVisible() override { log->push_back(GetGameObject().Name() + "+"); }
    void OnBecameInvisible() override { log->push_back(GetGameObject().Name() + "-"); }
};
GRAVIK_REGISTER(LoggingWatcher, "Testing.LoggingWatcher")

// A run nobody watches culls only the renderers whose object listens, yet tells the same
// components the same changes in the same order as a run that culls every renderer, while
// listeners come and go, renderers are switched off and on (which reorders the renderer list) and
// several changes fall in one frame.
TEST_F(DrawListTest, ARunNobodyWatchesTellsWhatACullingOfEveryRendererTells) {
    auto play = [this](bool outcomeOnly) {
        std::vector<std::string> log;
        LoggingWatcher::log = &log;
        RestartEngine({}, outcomeOnly);
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        // First in the renderer list and never listened to.
        MeshRenderer& plain = Add(PrimitiveType::Box, {0, 1, 0});
        std::vector<MeshRenderer*> shapes;
        for (int i = 0; i < 6; ++i) {
            // Out of view to begin with, beside each other once moved in.
            MeshRenderer& r = Add(PrimitiveType::Box, {static_cast<float>(i) - 2.5f, 0, -50});
            r.GetGameObject().SetName(std::string(1, static_cast<char>('a' + i)));
            shapes.push_back(&r);
        }
        auto in = [&](int i) { shapes[i]->GetTransform().SetPosition({static_cast<float>(i) - 2.5f, 0, 0}); };
        auto out = [&](int i) {
            shapes[i]->GetTransform().SetPosition({static_cast<float>(i) - 2.5f, 0, -50});
        };
        for (int i : {0, 2, 4}) shapes[i]->GetGameObject().AddComponent<LoggingWatcher>();
        Step();
        for (int i = 0; i < 6; ++i) in(i);
        Step();
        log.push_back("|");
        // Listeners added to unseen renderers that then come in, one alone and two in one frame.
        // (One added to a renderer already in view hears it come into view only in a run nobody
        // watches: there it was not culled before.)
        out(1);
        out(3);
        out(5);
        Step();
        shapes[5]->GetGameObject().AddComponent<LoggingWatcher>();
        in(5);
        Step();
        shapes[3]->GetGameObject().AddComponent<LoggingWatcher>();
        shapes[1]->GetGameObject().AddComponent<LoggingWatcher>();
        in(3);
        in(1);
        Step();
        log.push_back("|");
        // Switching renderers off and on moves others in the list; then all leave and come back at once.
        plain.SetEnabled(false);
        shapes[0]->SetEnabled(false);
        shapes[2]->SetEnabled(false);
        Step();
        shapes[2]->SetEnabled(true);
        shapes[0]->SetEnabled(true);
        Step();
        log.push_back("|");
        for (int i = 0; i < 6; ++i) out(i);
        Step();
        for (int i = 5; i >= 0; --i) in(i);
        Step();
        log.push_back("|");
        // A listener removed while its renderer is seen, then one added back to it once out of view.
        Destroy(shapes[4]->GetGameObject().GetComponent<LoggingWatcher>());
        Step();
        out(4);
        Step();
        shapes[4]->GetGameObject().AddComponent<LoggingWatcher>();
        in(4);
        out(0);
        Step();
        LoggingWatcher::log = nullptr;
        return log;
    };
    const std::vector<std::string> everything = play(false);
    EXPECT_EQ(play(true), everything);
    // The run told something at each stage (the comparison above is not of two empty logs).
    EXPECT_EQ(std::count(everything.begin(), everything.end(), "|"), 4);
    EXPECT_GT(everything.size(), 20u);
}

// Each renderer keeps its world bounding sphere between frames: whatever moves, scales or reshapes
// it, directly or through a parent, must still be culled afresh.
struct CullCase {
    const char* name;
    // Scaled with its parent: a start of 6 under a parent shrunk to 0.1 ends up at 0.6 in the
    // world, well inside the view.
    Vec3 start; ///< the renderer's local position under its parent
    // Checked before the change, so a case cannot pass merely because the shape already was where
    // it should end.
    bool seenBefore;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they
    // touch comes in as arguments.
    void (*change)(MeshRenderer& renderer, Transform& parent, Transform& grandparent, Transform& camera);
    bool seenAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CullCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CullCase& c, std::ostream* os) {
    *os << c.name;
}

class CullingFollowsChangesTest : public Testing::EngineTest,
                                  public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullingFollowsChangesTest, VisibilityIsWorkedOutAgainAfterTheChange) {
    const CullCase& c = GetParam();
    GameObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    GameObject& grandparent = Make("Grandparent");
    GameObject& parent = Make("Parent");
    parent.GetTransform().SetParent(&grandparent.GetTransform(), false);
    GameObject& shape = Make("Shape");
    shape.GetTransform().SetParent(&parent.GetTransform(), false);
    shape.GetTransform().SetLocalPosition(c.start);
    auto& renderer = shape.AddComponent<MeshRenderer>();
    renderer.mesh = PrimitiveType::Box;
    // Frames must run before the change, so that a bounding sphere from the old state exists and
    // could wrongly be reused.
    Step(2);
    ASSERT_EQ(renderer.IsVisible(), c.seenBefore);
    c.change(renderer, parent.GetTransform(), grandparent.GetTransform(), cam.GetTransform());
    // A single frame is allowed: a sphere refreshed one frame late would fail the next check.
    Step();
    EXPECT_EQ(renderer.IsVisible(), c.seenAfter);
    // Nothing changes from here: the kept sphere gives the same answer.
    Step(2);
    EXPECT_EQ(renderer.IsVisible(), c.seenAfter);
}

// At 10 units in front of the camera the portrait view reaches about 3.2 units to each side: a
// unit box 6 units to the side is out of it, a 10 x 10 plane there reaches in.
INSTANTIATE_TEST_SUITE_P(
    Changes, CullingFollowsChangesTest,
    ::testing::Values(
        CullCase{"GrandparentMovesItAway",
                 {0, 0, 0},
                 true,
                 [](MeshRenderer&, Transform&, Transform& g, Transform&) {
                     // The move happens two levels above the renderer, whose own local position
                     // stays the same, so watching only that or the direct parent would miss it.
                     g.SetPosition({30, 0, 0});
                 },
                 false},
        CullCase{"ParentShrinksItIntoView",
                 {6, 0, 0},
                 false,
                 [](MeshRenderer&, Transform& p, Transform&, Transform&) { p.SetLocalScale(Vec3(0.1f)); },
                 true},
        CullCase{"ItsOwnScaleGrows",
                 {6, 0, 0},
                 false,
                 [](MeshRenderer& r, Transform&, Transform&, Transform&) {
                     // At ten times its size the unit box spans x from 1 to 11 and so crosses the
                     // edge at about 3.2.
                     r.GetTransform().SetLocalScale(Vec3(10));
                 },
                 true},
        CullCase{"APrimitiveSwappedForALargerOne",
                 {6, 0, 0},
                 false,
                 [](MeshRenderer& r, Transform&, Transform&, Transform&) { r.mesh = PrimitiveType::Plane; },
                 true},
        CullCase{"AMeshSetFromCode",
                 {6, 0, 0},
                 false,
                 [](MeshRenderer& r, Transform&, Transform&, Transform&) { r.SetMesh(Mesh::Plane(20)); },
                 true},
        CullCase{"TheCameraTurnsAway",
                 {0, 0, 0},
                 true,
                 [](MeshRenderer&, Transform&, Transform&, Transform& cam) {
                     // The shape itself does not change here; a half turn about y leaves it behind
                     // the camera, so the kept sphere must be tested against the new view.
                     cam.SetEulerAngles({0, 180, 0});
                 },
                 false},
        CullCase{"NothingChanges",
                 {0, 0, 0},
                 true,
                 [](MeshRenderer&, Transform&, Transform&, Transform&) {},
                 true}),
    [](const ::testing::TestParamInfo<CullCase>& param) { return std::string(param.param.name); });

} // namespace
