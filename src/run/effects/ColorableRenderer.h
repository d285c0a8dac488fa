#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Utils {

/// The colour helpers of a character's body: a list of (renderer, material slot, colour
/// property) entries that are recoloured together. Death effects read the first entry's colour
/// as their starting colour and fade every entry to a death colour. Colours are written to the
/// renderer's own material instance, so one body changes colour alone.
class ColorableRenderer {
public:
    /// One recolourable colour property of one material slot of one renderer.
    class RendererData {
    public:
        Platform::Ref<Platform::Renderer> Renderer;
        int MaterialIndex = 0;
        /// The material's colour property, e.g. "_Color".
        std::string VariableName;

        /// The renderer's own instance of slot `MaterialIndex`; null when the renderer is gone or
        /// the slot does not exist.
        Platform::Material* Material() const;
        /// Writes `color` into `VariableName`; nothing when there is no material.
        void SetColor(const Platform::Color& color) const;
        /// The colour `VariableName` holds now; white when there is no material.
        Platform::Color GetColor() const;
        /// True when the entry can be read and written (its renderer still exists).
        bool IsValid() const { return Renderer.IsAlive(); }

        template <class V> void Reflect(V& v) {
            v("Renderer", Renderer);
            v("MaterialIndex", MaterialIndex);
            v("VariableName", VariableName);
        }
    };

    std::vector<RendererData> rendererDatas;

    const std::vector<RendererData>& RendererDatas() const { return rendererDatas; }
    /// Every entry in order gets `color`; entries whose renderer is gone are skipped.
    void SetColor(const Platform::Color& color) const;
    /// True when there is no entry with a live renderer: nothing to read a start colour from.
    bool IsEmpty() const;
    /// The colour of the first usable entry, or `fallback` when there is none.
    Platform::Color FirstColor(const Platform::Color& fallback = Platform::Color::White()) const;

    template <class V> void Reflect(V& v) { v("rendererDatas", rendererDatas); }
};

} // namespace Utils
