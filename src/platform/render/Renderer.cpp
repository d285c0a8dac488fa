/*
 * Connects renderers to the render system and supplies what its culling and batching ask for: a
 * mesh, a visibility answer and a material. Enabling registers the renderer, and disabling or
 * destroying it takes it out. Material copies are made on the first GetMaterial call and from then
 * on take the place of the shared ones when drawing.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

GRAVIK_REGISTER(Renderer)
GRAVIK_REGISTER(MeshRenderer)

Renderer::~Renderer() {
    // A negative slot means the renderer is not registered, so the engine is not looked up.
    if (drawIndex < 0) return;
    // The engine or its render system may already be gone during shutdown, so both are looked up
    // in a way that allows null.
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Remove(*this);
}

bool Renderer::SeenBy(const Frustum& frustum, const Mesh* mesh) const {
    if (!mesh || mesh->TriangleCount() == 0) return false;
    // Most of the world stands still from one frame to the next: its sphere is kept. The version
    // moves with every change of the world pose, a parent's included, and a mesh swapped for
    // another shows in its bounds.
    const Transform& transform = GetTransform();
    // The cache is mutable because this const query refreshes it.
    WorldBounds& b = worldBounds;
    if (!b.valid || b.version != transform.Version() || b.localCenter != mesh->BoundsCenter() ||
        b.localRadius != mesh->BoundsRadius()) {
        const Mat4& model = transform.LocalToWorld();
        // A matrix column's length is the scale along that axis. The largest is used so the sphere
        // still encloses an unevenly scaled mesh: scales 1, 3, 2 turn a radius of 0.5 into 1.5.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        b.localCenter = mesh->BoundsCenter();
        b.localRadius = mesh->BoundsRadius();
        b.center = Vec3(model * Vec4(b.localCenter, 1));
        b.radius = b.localRadius * scale;
        b.version = transform.Version();
        b.valid = true;
    }
    return frustum.Sees(b.center, b.radius);
}

Material* Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return materials[index].Get();
}

Material* Renderer::GetMaterial(int index) {
    // An empty material list still counts as one slot, so GetMaterial(0) works there while
    // GetMaterial(1) logs an error.
    int slots = std::max(1, MaterialCount());
    if (index < 0 || index >= slots) {
        Log::Error("Renderer '{}': no material at index {} (it has {})", GetGameObject().Name(), index,
                   slots);
        return nullptr;
    }
    // Resizing moves the owning pointers and not the materials, so pointers handed out earlier
    // stay valid.
    if (static_cast<int>(instances.size()) < slots) instances.resize(slots);
    // The copy is taken once. Replacing the entry in `materials` afterwards does not change what
    // this slot displays.
    if (!instances[index]) {
        const Material* shared = SharedMaterial(index);
        instances[index] = shared ? CloneObject(*shared) : std::make_unique<Material>();
        instances[index]->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
    }
    return instances[index].get();
}

// Never creates an instance, so drawing a renderer does not give it its own copy.
const Material* Renderer::DisplayedMaterial(int index) const {
    if (index >= 0 && index < static_cast<int>(instances.size()) && instances[index])
        return instances[index].get();
    return SharedMaterial(index);
}

void Renderer::OnEnable() {
    Engine::Current().Get<RenderSystem>().Add(*this);
}

void Renderer::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Remove(*this);
}

const Mesh* MeshRenderer::CurrentMesh() const {
    if (customMesh) return customMesh.get();
    // Reached when no custom mesh is set. The raw pointer outlives this call only if something
    // else keeps the primitive alive.
    return Mesh::Primitive(mesh).get();
}

} // namespace Platform
