/*
 * Draws the cameras that render into textures and keeps one GPU target per texture. Each frame it
 * drops the targets of vanished textures, finds or makes the target for each camera, matches its
 * size, builds a list from that camera and draws it. TextureOf then serves the canvas renderer by
 * looking the texture up among the same targets.
 */
#include <algorithm>

#include "platform/render/GlesRenderTarget.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/rig/Camera.h"

namespace Platform {

void RenderSystem::RenderTextureCameras() {
    // Textures that are gone free their GPU copies.
    std::erase_if(targets, [](const Target& t) { return !t.texture; });
    Camera::TextureCameras(textureCameras);
    for (Camera* camera : textureCameras) {
        RenderTexture* texture = camera->targetTexture.Get();
        // Cameras that share a texture find the same target and draw into it one after the other.
        auto it = std::find_if(targets.begin(), targets.end(),
                               [texture](const Target& t) { return t.texture.Get() == texture; });
        if (it == targets.end()) {
            targets.push_back({Ref<RenderTexture>(texture), std::make_unique<GlesRenderTarget>()});
            // push_back may move the vector's storage, so the iterator is taken again.
            it = targets.end() - 1;
        }
        GlesRenderTarget& target = *it->gpu;
        if (target.Width() != texture->Width() || target.Height() != texture->Height() ||
            target.DepthBits() != texture->DepthBits()) {
            // Storage is remade only when the size or depth bits differ. If that fails, this
            // camera is skipped and the others still draw.
            if (!target.Resize(texture->Width(), texture->Height(), texture->DepthBits())) continue;
        }
        ViewSetup view =
            ViewOf(*camera, static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
        // Set just around the build, so the main camera's visibility flags survive this pass.
        offscreenPass = true;
        const DrawList& drawn = BuildDrawList(view);
        offscreenPass = false;
        target.Bind();
        gpu->DrawWorld(drawn, texture->Width(), texture->Height(), stats);
        GlesRenderTarget::Unbind();
    }
}

// Returns 0 for a texture that no camera has drawn into yet.
unsigned RenderSystem::TextureOf(const RenderTexture* texture) const {
    for (const Target& t : targets)
        if (t.texture.Get() == texture) return t.gpu->Texture();
    return 0;
}

} // namespace Platform
