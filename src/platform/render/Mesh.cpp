/*
 * Generates the built-in shapes and track strips and turns vertex and index lists into finished
 * meshes. The generators append to a `Builder`, and `Build` hands its lists to the `Mesh`
 * constructor, which settles triangle winding, the bounding sphere and the serial number.
 * Generators therefore need correct normals but may list corners in either direction. Calls share
 * the serial counter and the primitive table, which is filled on first use.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Platform {

namespace {

// Starts at 1, so the first mesh does not get 0; atomic, so meshes built on different threads get
// distinct serials.
std::atomic<std::uint64_t> nextSerial{1};

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(Vec3 p, Vec3 n) {
        vertices.push_back({p, n});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners must follow the outline, since the split runs along a-c; a crossed order would fold
    // the quad. Either direction round will do.
    void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<const Mesh>(std::move(vertices), std::move(indices));
    }
};

// A ring of `slices` + 1 vertices (the seam doubled) at height y with radius r.
void Ring(Builder& b, int slices, float y, float r, float normalY, float normalScale) {
    for (int i = 0; i <= slices; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(slices);
        Vec3 dir(std::cos(a), 0, std::sin(a));
        // Position and normal are set apart: a cylinder wall passes normalY 0 and normalScale 1, a
        // sphere ring the sine and cosine of its latitude.
        b.Add(Vec3(dir.x * r, y, dir.z * r),
              Math::SafeNormalize(dir * normalScale + Vec3(0, normalY, 0), Axis::up));
    }
}

void StitchRings(Builder& b, std::uint32_t first, int rings, int slices) {
    for (int r = 0; r + 1 < rings; ++r) {
        for (int i = 0; i < slices; ++i) {
            // Rings must lie back to back from `first`, each with its seam vertex counted. With 16
            // slices the stride is 17, so the first quad is 0, 1, 18, 17.
            std::uint32_t a = first + static_cast<std::uint32_t>(r * (slices + 1) + i);
            std::uint32_t c = a + static_cast<std::uint32_t>(slices + 1);
            b.QuadIdx(a, a + 1, c + 1, c);
        }
    }
}

// A cap disc at height y facing `up` (+1) or down (-1).
void Cap(Builder& b, int slices, float y, float r, float up) {
    // The cap has its own rim vertices because the wall's normals point outwards; sharing them
    // would smooth the hard edge.
    std::uint32_t center = b.Add(Vec3(0, y, 0), Vec3(0, up, 0));
    for (int i = 0; i <= slices; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(slices);
        b.Add(Vec3(std::cos(a) * r, y, std::sin(a) * r), Vec3(0, up, 0));
    }
    for (int i = 0; i < slices; ++i)
        b.Tri(center, center + 1 + static_cast<std::uint32_t>(i), center + 2 + static_cast<std::uint32_t>(i));
}

// Capsule and sphere: rings of a sphere of radius r split at the equator by `stretch`.
std::shared_ptr<const Mesh> RoundShape(float r, float halfStretch, int slices, int capStacks) {
    Builder b;
    int rings = 0;
    // Upper hemisphere from the pole down to the equator, then the lower one.
    for (int s = 0; s <= capStacks; ++s, ++rings) {
        float phi = glm::half_pi<float>() * (1.0f - static_cast<float>(s) / static_cast<float>(capStacks));
        Ring(b, slices, halfStretch + std::sin(phi) * r, std::cos(phi) * r, std::sin(phi), std::cos(phi));
    }
    // A sphere shares its equator ring between both halves.
    for (int s = halfStretch > 0 ? 0 : 1; s <= capStacks; ++s, ++rings) {
        float phi = -glm::half_pi<float>() * static_cast<float>(s) / static_cast<float>(capStacks);
        Ring(b, slices, -halfStretch + std::sin(phi) * r, std::cos(phi) * r, std::sin(phi), std::cos(phi));
    }
    // In a capsule the strip between the two equator rings is the straight wall. The default
    // sphere, 6 stacks a half, has 7 + 6 = 13 rings.
    StitchRings(b, 0, rings, slices);
    return b.Build();
}

} // namespace

Mesh::Mesh(std::vector<MeshVertex> v, std::vector<std::uint32_t> i)
    : vertices(std::move(v)), indices(std::move(i)), serial(nextSerial++) {
    // Every triangle winds so that its geometric normal agrees with its vertex normals; the
    // renderer culls back faces on that rule. Degenerate triangles are kept as they are.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const MeshVertex& a = vertices[indices[t]];
        const MeshVertex& b = vertices[indices[t + 1]];
        const MeshVertex& c = vertices[indices[t + 2]];
        // For the unit quad's first triangle the edges (1, 0, 0) and (1, 1, 0) give (0, 0, 1); the
        // normals sum to (0, 0, -3), the dot product is -3, and 0, 1, 2 becomes 0, 2, 1.
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
    if (vertices.empty()) return;
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& vx : vertices) {
        lo = glm::min(lo, vx.position);
        hi = glm::max(hi, vx.position);
    }
    // The middle of the bounding box, not the average vertex; the unit box gets radius 0.87, half
    // its diagonal.
    boundsCenter = (lo + hi) * 0.5f;
    for (const MeshVertex& vx : vertices)
        boundsRadius = std::max(boundsRadius, glm::length(vx.position - boundsCenter));
}

// The table is indexed by the enum's value, so its order must match `PrimitiveType`. The first
// call builds all six shapes; a value out of range yields the null entry.
const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type) {
    static const std::array<std::shared_ptr<const Mesh>, 7> shared = {
        nullptr, Box(), Sphere(), Capsule(), Cylinder(), Plane(), Quad(),
    };
    auto index = static_cast<std::size_t>(type);
    return index < shared.size() ? shared[index] : shared[0];
}

std::shared_ptr<const Mesh> Mesh::Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 w = glm::cross(n, u);
        std::uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            float su = (k == 0 || k == 3) ? -1.0f : 1.0f;
            float sw = (k < 2) ? -1.0f : 1.0f;
            // The sum is a corner of the cube from -1 to 1, scaled by the half size. For n = +X, u
            // is +Y and w is +Z, so k = 0 gives (1, -1, -1) * h.
            std::uint32_t id = b.Add((n + u * su + w * sw) * h, n);
            if (k == 0) first = id;
        }
        b.QuadIdx(first, first + 1, first + 2, first + 3);
    }
    return b.Build();
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int slices, int stacks) {
    return RoundShape(radius, 0, std::max(3, slices), std::max(1, stacks / 2));
}

std::shared_ptr<const Mesh> Mesh::Capsule(float radius, float height, int slices, int capStacks) {
    // Half the straight part: height 2 and radius 0.5 give 0.5, with poles at 1 and -1. A height
    // under two radii clamps to 0 and yields a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    return RoundShape(radius, half, std::max(3, slices), std::max(1, capStacks));
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int slices) {
    Builder b;
    slices = std::max(3, slices);
    float h = height * 0.5f;
    // Stitching starts at vertex 0, so both wall rings must be added before the caps.
    Ring(b, slices, h, radius, 0, 1);
    Ring(b, slices, -h, radius, 0, 1);
    StitchRings(b, 0, 2, slices);
    Cap(b, slices, h, radius, 1);
    Cap(b, slices, -h, radius, -1);
    return b.Build();
}

std::shared_ptr<const Mesh> Mesh::Plane(float size, int cells) {
    Builder b;
    cells = std::max(1, cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add(Vec3((static_cast<float>(x) / static_cast<float>(cells) - 0.5f) * size, 0,
                       (static_cast<float>(z) / static_cast<float>(cells) - 0.5f) * size),
                  Axis::up);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices run along x first, then z; with 10 cells a row has 11, so cell x = 2, z = 1
            // starts at vertex 13.
            auto a = static_cast<std::uint32_t>(z * (cells + 1) + x);
            auto c = a + static_cast<std::uint32_t>(cells + 1);
            b.QuadIdx(a, a + 1, c + 1, c);
        }
    return b.Build();
}

std::shared_ptr<const Mesh> Mesh::Quad(float size) {
    Builder b;
    float h = size * 0.5f;
    Vec3 n(0, 0, -1);
    b.Add({-h, -h, 0}, n);
    b.Add({h, -h, 0}, n);
    b.Add({h, h, 0}, n);
    b.Add({-h, h, 0}, n);
    b.QuadIdx(0, 1, 2, 3);
    return b.Build();
}

std::shared_ptr<const Mesh> Mesh::Strip(const std::vector<StripSample>& samples, float width,
                                        float thickness) {
    Builder b;
    if (samples.size() < 2) return b.Build();
    float half = width * 0.5f;
    auto normalAt = [&](std::size_t i) {
        std::size_t next = std::min(i + 1, samples.size() - 1), prev = i == 0 ? 0 : i - 1;
        // The slope comes from both neighbours, or at an end from the sample and its one
        // neighbour. Forward +Z crossed with right +X gives +Y, up.
        Vec3 forward = samples[next].center - samples[prev].center;
        return Math::SafeNormalize(glm::cross(forward, samples[i].right), Axis::up);
    };
    // The top surface.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        Vec3 n = normalAt(i);
        b.Add(samples[i].center - samples[i].right * half, n);
        b.Add(samples[i].center + samples[i].right * half, n);
    }
    for (std::uint32_t i = 0; i + 1 < samples.size(); ++i) b.QuadIdx(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
    if (thickness > 0) {
        // Side walls hanging below each edge.
        for (float side : {-1.0f, 1.0f}) {
            auto first = static_cast<std::uint32_t>(b.vertices.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                Vec3 n = samples[i].right * side;
                Vec3 edge = samples[i].center + samples[i].right * (half * side);
                b.Add(edge, n);
                // The wall drops along the surface normal, not world down, so it stays square to a
                // banked or sloping strip.
                b.Add(edge - normalAt(i) * thickness, n);
            }
            for (std::uint32_t i = 0; i + 1 < samples.size(); ++i)
                b.QuadIdx(first + 2 * i, first + 2 * i + 1, first + 2 * i + 3, first + 2 * i + 2);
        }
    }
    return b.Build();
}

} // namespace Platform
