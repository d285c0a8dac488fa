#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {

/// Something drawn in the world with materials. While active and enabled it is in the renderer's
/// draw list. Each renderer can own instances of its materials: reading or writing colours through
/// GetMaterial never touches the shared asset, so darkening one runner leaves the others alone.
struct Frustum;

class Renderer : public Behaviour {
    GRAVIK_OBJECT(Renderer, Behaviour)

public:
    ~Renderer() override;

    /// The shared materials, one per sub-mesh slot (usually one).
    std::vector<Ref<Material>> materials;

    int MaterialCount() const { return static_cast<int>(materials.size()); }
    /// The shared material at `index`, null when out of range or unset.
    Material* SharedMaterial(int index = 0) const;
    /// This renderer's own copy of material `index`, made from the shared one on first use (a
    /// white material when the slot is empty; slot 0 always exists). Null, with one error line,
    /// for another index out of range.
    Material* GetMaterial(int index = 0);
    /// What is drawn for slot `index`: the instance when one was made, else the shared material;
    /// null when neither exists.
    const Material* DisplayedMaterial(int index = 0) const;
    /// True once a camera has drawn it in its last frame.
    bool IsVisible() const { return visible; }

    /// The mesh to draw, or null when there is nothing to draw.
    virtual const Mesh* CurrentMesh() const = 0;
    /// Whether `frustum` may see `mesh` drawn at this renderer's pose: its bounding sphere, moved
    /// and scaled by the world pose, against the planes. False for a null or empty mesh. The sphere
    /// is kept and made again only after the world pose or the mesh's bounds changed.
    bool SeenBy(const Frustum& frustum, const Mesh* mesh) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("materials", materials);
    }

protected:
    Renderer() = default;

private:
    friend class RenderSystem;
    std::vector<std::unique_ptr<Material>> instances;
    int drawIndex = -1;  ///< slot in the render system's list while registered
    int watchIndex = -1; ///< slot in the render system's list of renderers it culls headless
    bool visible = false;
    /// The mesh's bounding sphere in world space as last culled, and what it was made from.
    struct WorldBounds {
        Vec3 center{0};
        float radius = 0;
        Vec3 localCenter{0};
        float localRadius = 0;
        std::uint32_t version = 0;
        bool valid = false;
    };
    mutable WorldBounds worldBounds;
};

/// Draws a mesh: one of the built-in primitives named in `mesh`, or a mesh set from code.
class MeshRenderer : public Renderer {
    GRAVIK_OBJECT(MeshRenderer, Renderer)

public:
    MeshRenderer() = default;

    PrimitiveType mesh = PrimitiveType::Box;

    /// Draws `custom` instead of the primitive (null goes back to the primitive).
    void SetMesh(std::shared_ptr<const Mesh> custom) { customMesh = std::move(custom); }
    const Mesh* CurrentMesh() const override;

    template <class V> void Reflect(V& v) {
        Renderer::Reflect(v);
        v("mesh", mesh);
    }

private:
    std::shared_ptr<const Mesh> customMesh;
};

} // namespace Platform
