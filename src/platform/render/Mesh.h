#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// The built-in shapes. Sizes follow the usual editor primitives: a unit box, a sphere of
/// diameter 1, a capsule and a cylinder 2 high with radius 0.5, a 10 x 10 plane facing up and a
/// unit quad facing -Z (towards a camera looking along +Z).
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Triangles with positions and normals, shared read-only between renderers. A mesh is never
/// changed once built; a renderer that needs another shape gets another mesh.
class Mesh {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Centre and radius of a sphere around every vertex, in the mesh's own space.
    Vec3 BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }
    /// Unique for the run; the GPU cache keys on it.
    std::uint64_t Serial() const { return serial; }

    /// The shared mesh of a primitive (null for None), built once per run.
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type);

    static std::shared_ptr<const Mesh> Box(Vec3 size = Vec3(1));
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int slices = 16, int stacks = 12);
    /// A capsule along Y: `height` from end to end (at least 2 * radius).
    static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2, int slices = 16,
                                               int capStacks = 6);
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2, int slices = 16);
    /// A plane in XZ facing +Y, `cells` subdivisions a side.
    static std::shared_ptr<const Mesh> Plane(float size = 10, int cells = 10);
    static std::shared_ptr<const Mesh> Quad(float size = 1);

    /// One point across the middle of a strip: where the centre line runs and which way is right.
    struct StripSample {
        Vec3 center;
        Vec3 right; ///< unit, across the strip
    };
    /// A flat strip facing up from samples along a centre line (a track): `width` wide, the
    /// optional `thickness` adds side walls and a bottom. Fewer than two samples give an empty mesh.
    static std::shared_ptr<const Mesh> Strip(const std::vector<StripSample>& samples, float width,
                                             float thickness = 0);

private:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsCenter{0};
    float boundsRadius = 0;
    std::uint64_t serial;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::PrimitiveType, {Platform::PrimitiveType::None, "None"},
                  {Platform::PrimitiveType::Box, "Box"}, {Platform::PrimitiveType::Sphere, "Sphere"},
                  {Platform::PrimitiveType::Capsule, "Capsule"},
                  {Platform::PrimitiveType::Cylinder, "Cylinder"}, {Platform::PrimitiveType::Plane, "Plane"},
                  {Platform::PrimitiveType::Quad, "Quad"});
