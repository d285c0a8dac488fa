/*
 * Applies one colour to a list of material slots and reads one back. Reads and writes of an entry
 * both go through RendererData::Material, whose null result turns a write into nothing and a read
 * into white.
 */
#include "run/effects/ColorableRenderer.h"

namespace Utils {

Platform::Material* ColorableRenderer::RendererData::Material() const {
    Platform::Renderer* renderer = Renderer.Get();
    if (!renderer || MaterialIndex < 0) return nullptr;
    // Slot 0 skips the count check and goes straight to GetMaterial. With 2 materials, index 1
    // passes and index 2 gives null.
    if (MaterialIndex > 0 && MaterialIndex >= renderer->MaterialCount()) return nullptr;
    return renderer->GetMaterial(MaterialIndex);
}

void ColorableRenderer::RendererData::SetColor(const Platform::Color& color) const {
    if (Platform::Material* material = Material()) material->SetColor(VariableName, color);
}

Platform::Color ColorableRenderer::RendererData::GetColor() const {
    if (Platform::Material* material = Material()) return material->GetColor(VariableName);
    return Platform::Color::White();
}

void ColorableRenderer::SetColor(const Platform::Color& color) const {
    for (const RendererData& data : rendererDatas) data.SetColor(color);
}

bool ColorableRenderer::IsEmpty() const {
    for (const RendererData& data : rendererDatas)
        if (data.IsValid()) return false;
    return true;
}

Platform::Color ColorableRenderer::FirstColor(const Platform::Color& fallback) const {
    for (const RendererData& data : rendererDatas)
        if (data.IsValid()) return data.GetColor();
    return fallback;
}

} // namespace Utils
