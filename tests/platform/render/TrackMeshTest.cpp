/*
 * Builds a track from a spline and reads the result back through the mesh renderer on the same
 * object. The helper wires spline, renderer and track together, and an engine step must pass
 * before the mesh reflects the spline. A track without a spline must stay harmless: one warning
 * and an empty mesh.
 */
#include "platform/render/TrackMesh.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/spline/Spline.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class TrackMeshTest : public Testing::EngineTest {
protected:
    TrackMesh& MakeTrack(std::vector<Vec3> points, float width) {
        GameObject& go = Make("Track");
        spline = &go.AddComponent<Spline>();
        spline->AppendPoints(points);
        renderer = &go.AddComponent<MeshRenderer>();
        // The renderer starts without a primitive, so whatever it shows comes from the track.
        renderer->mesh = PrimitiveType::None;
        auto& track = go.AddComponent<TrackMesh>();
        track.spline = spline;
        track.width = width;
        track.thickness = 0;
        track.step = 1;
        return track;
    }
    Spline* spline = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(TrackMeshTest, StripRunsAlongTheSplineAtItsWidth) {
    MakeTrack({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 4);
    Step();
    const Mesh* mesh = renderer->CurrentMesh();
    ASSERT_NE(mesh, nullptr);
    // A length of 20 at step 1 gives 20 segments of two triangles.
    EXPECT_EQ(mesh->TriangleCount(), 2 * 20);
    for (const MeshVertex& v : mesh->Vertices()) {
        EXPECT_NEAR(std::abs(v.position.x), 2, 1e-4f);
        EXPECT_GE(v.position.z, -1e-4f);
        EXPECT_LE(v.position.z, 20 + 1e-4f);
        EXPECT_NEAR(v.normal.y, 1, 1e-4f);
    }
}

TEST_F(TrackMeshTest, GrowsWhenTheSplineGrows) {
    MakeTrack({{0, 0, 0}, {0, 0, 10}}, 2);
    Step();
    // Keeps the number and not the mesh, since the next step may replace it.
    int before = renderer->CurrentMesh()->TriangleCount();
    spline->AppendPoint({0, 0, 30});
    Step();
    EXPECT_GT(renderer->CurrentMesh()->TriangleCount(), before);
}

TEST_F(TrackMeshTest, WithoutSplineWarnsOnceAndDrawsNothing) {
    GameObject& go = Make("Track");
    auto& r = go.AddComponent<MeshRenderer>();
    // Capturing starts before the component is added, so a warning given on waking would count
    // too.
    LogCapture log;
    go.AddComponent<TrackMesh>();
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "needs a spline"), 1);
    EXPECT_EQ(r.CurrentMesh()->TriangleCount(), 0);
}

} // namespace
