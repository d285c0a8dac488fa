#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace Platform {

/// Shows a render texture (what a camera draws into) stretched over the element's rectangle,
/// tinted by its colour. Without a texture, or before the texture was first drawn, it is a plain
/// rectangle of its colour.
class RawImage final : public Graphic {
    GRAVIK_OBJECT(RawImage, Graphic)

public:
    RenderTexture* Texture() const { return texture.Get(); }
    void SetTexture(RenderTexture* value) { texture = value; }

    template <class V> void Reflect(V& v) { Graphic::Reflect(v); }

private:
    Ref<RenderTexture> texture;
};

} // namespace Platform
