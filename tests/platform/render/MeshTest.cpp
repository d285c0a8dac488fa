/*
 * Checks generated meshes through their public geometry: triangle count, bounds, vertices, normals
 * and winding. One parameterised test holds the primitive shapes to a table of expected radii and
 * half sizes. The strip test builds its own centre line and compares the vertices with the
 * requested width. No engine is started, since the meshes come straight from static functions.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    float radius; ///< bounding radius around the centre
    Vec3 extent;  ///< half size along each axis
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheExpectedSizeAndOutwardFaces) {
    const PrimitiveCase& c = GetParam();
    const Mesh& mesh = *Mesh::Primitive(c.type);
    ASSERT_GT(mesh.TriangleCount(), 0);
    EXPECT_NEAR(mesh.BoundsRadius(), c.radius, 1e-3f);
    // Collects the largest absolute coordinate per axis, which is the half size because the shapes
    // are centred on the origin.
    Vec3 hi(0);
    for (const MeshVertex& v : mesh.Vertices()) {
        hi = glm::max(hi, glm::abs(v.position));
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
    EXPECT_NEAR(hi.x, c.extent.x, 1e-3f);
    EXPECT_NEAR(hi.y, c.extent.y, 1e-3f);
    EXPECT_NEAR(hi.z, c.extent.z, 1e-3f);
    // Every triangle winds the same way relative to its normals.
    const auto& idx = mesh.Indices();
    const auto& vx = mesh.Vertices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vec3 face = glm::cross(vx[idx[t + 1]].position - vx[idx[t]].position,
                               vx[idx[t + 2]].position - vx[idx[t]].position);
        // The cross product must not point against the summed corner normals; the small tolerance
        // lets zero-area triangles pass.
        EXPECT_GE(glm::dot(face, vx[idx[t]].normal + vx[idx[t + 1]].normal + vx[idx[t + 2]].normal), -1e-6f);
    }
}

// A radius reaches the furthest point, so the box has sqrt(3 * 0.25) and the cylinder sqrt(0.25 +
// 1).
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, std::sqrt(0.75f), {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Sphere, 0.5f, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Capsule, 1.0f, {0.5f, 1, 0.5f}},
                      PrimitiveCase{PrimitiveType::Cylinder, std::sqrt(1.25f), {0.5f, 1, 0.5f}},
                      PrimitiveCase{PrimitiveType::Plane, std::sqrt(50.0f), {5, 0, 5}},
                      PrimitiveCase{PrimitiveType::Quad, std::sqrt(0.5f), {0.5f, 0.5f, 0}}),
    [](const auto& param) { return std::string(EnumToString(param.param.type)); });

TEST(MeshTest, NoneHasNoMesh) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
}

TEST(MeshTest, StripFollowsItsCentreLineAtItsWidth) {
    std::vector<Mesh::StripSample> samples;
    for (int i = 0; i <= 10; ++i) samples.push_back({Vec3(0, 0, static_cast<float>(i)), Axis::right});
    auto strip = Mesh::Strip(samples, 4);
    // Eleven samples make ten segments of two triangles.
    EXPECT_EQ(strip->TriangleCount(), 20);
    for (const MeshVertex& v : strip->Vertices()) {
        EXPECT_NEAR(std::abs(v.position.x), 2, 1e-5f);
        EXPECT_NEAR(v.normal.y, 1, 1e-5f);
    }
    // With a thickness a segment takes six triangles instead of two.
    EXPECT_EQ(Mesh::Strip(samples, 4, 0.5f)->TriangleCount(), 60);
    // One sample spans no segment, yet the result is an empty mesh and not null.
    EXPECT_EQ(Mesh::Strip({samples[0]}, 4)->TriangleCount(), 0);
}

} // namespace
