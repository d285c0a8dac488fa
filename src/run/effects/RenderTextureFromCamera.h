#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/RenderTexture.h"
#include "platform/rig/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace Utils {

/// Shows what a second camera sees in an interface element (a portrait, a minimap): the camera
/// draws into a render texture sized after this element's rectangle times `sizeFactor` (rounded
/// to nearest, halves to even) and `rawImage` shows it. When it wakes the camera clears to its
/// solid background colour. The texture is made again only when the rounded size changes, and
/// never for a side outside 1..9998 pixels (the last texture stays). The texture goes with this
/// component.
class RenderTextureFromCamera : public Platform::Behaviour {
    GRAVIK_OBJECT(RenderTextureFromCamera, Platform::Behaviour)

public:
    static constexpr int largestSide = 9998;

    Platform::Ref<Platform::Camera> camera;
    Platform::Ref<Platform::RawImage> rawImage;
    glm::ivec2 bSize{0};
    glm::ivec2 size{0};
    float sizeFactor = 1;

    /// The texture the camera draws into now, or null.
    Platform::RenderTexture* Texture() const { return texture.get(); }
    /// Sizes the texture after the rectangle (what a change of its dimensions runs).
    void OnRectTransformDimensionsChange();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("camera", camera);
        v("rawImage", rawImage);
        v("sizeFactor", sizeFactor);
    }

private:
    std::unique_ptr<Platform::RenderTexture> texture;
    Platform::Ref<Platform::RectTransform> watched;
    Platform::Event<>::Token resized = 0;
};

} // namespace Utils
