#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

GRAVIK_REGISTER(Renderer)
GRAVIK_REGISTER(MeshRenderer)

Renderer::~Renderer() {
    if (drawIndex < 0) return;
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Remove(*this);
}

Material* Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return materials[index].Get();
}

Material* Renderer::GetMaterial(int index) {
    int slots = std::max(1, MaterialCount());
    if (index < 0 || index >= slots) {
        Log::Error("Renderer '{}': no material at index {} (it has {})", GetGameObject().Name(), index,
                   slots);
        return nullptr;
    }
    if (static_cast<int>(instances.size()) < slots) instances.resize(slots);
    if (!instances[index]) {
        const Material* shared = SharedMaterial(index);
        instances[index] = shared ? CloneObject(*shared) : std::make_unique<Material>();
        instances[index]->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
    }
    return instances[index].get();
}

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
    return Mesh::Primitive(mesh).get();
}

} // namespace Platform
