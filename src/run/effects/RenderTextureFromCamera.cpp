/*
 * Keeps a render texture matched to an interface rectangle and hands it to a camera and an image.
 * Start sizes it first, and later size events reach the same method through the listener added in
 * Awake. `bSize` holds the latest measurement and `size` the one the current texture was built
 * with.
 */
#include "run/effects/RenderTextureFromCamera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace Utils {

GRAVIK_REGISTER(RenderTextureFromCamera)

void RenderTextureFromCamera::Awake() {
    if (Platform::Camera* c = camera.Get()) c->clearFlags = Platform::Camera::ClearFlags::SolidColor;
    if (Platform::RectTransform* own = Platform::RectTransform::Of(GetGameObject())) {
        Platform::Ref<RenderTextureFromCamera> self(this);
        resized = own->dimensionsChanged.Add([self] {
            if (RenderTextureFromCamera* r = self.Get()) r->OnRectTransformDimensionsChange();
        });
        watched = own;
    }
}

void RenderTextureFromCamera::Start() {
    OnRectTransformDimensionsChange();
}

void RenderTextureFromCamera::OnDestroy() {
    if (Platform::RectTransform* own = watched.Get()) own->dimensionsChanged.Remove(resized);
    watched.Reset();
    // Camera and image are detached before the texture is freed, and only if they still use this
    // one, so a texture set by other code stays.
    if (Platform::Camera* c = camera.Get(); c && c->targetTexture.Get() == texture.get())
        c->targetTexture.Reset();
    if (Platform::RawImage* image = rawImage.Get(); image && image->Texture() == texture.get())
        image->SetTexture(nullptr);
    texture.reset();
}

void RenderTextureFromCamera::OnRectTransformDimensionsChange() {
    Platform::RectTransform* own = Platform::RectTransform::Of(GetGameObject());
    if (!own) return;
    Platform::Vec2 rect = own->Size();
    // The default rounding mode rounds halves to even.
    auto round = [this](float side) {
        double v = std::nearbyint(static_cast<double>(side) * static_cast<double>(sizeFactor));
        // Casting a non-finite or huge value to int would be undefined, so it becomes 0, which the
        // side check below rejects. A side of 100.5 at factor 1 gives 100.
        return std::isfinite(v) && std::abs(v) < 1e9 ? static_cast<int>(v) : 0;
    };
    bSize = {round(rect.x), round(rect.y)};
    if (bSize == size || bSize.x < 1 || bSize.y < 1 || bSize.x > largestSide || bSize.y > largestSide) return;
    size = bSize;
    // The old texture goes; its GPU copy is freed by the renderer once it is gone.
    texture = std::make_unique<Platform::RenderTexture>(size.x, size.y, 16);
    // The assignment above destroyed the previous texture, so both users must be pointed at the
    // new one.
    if (Platform::Camera* c = camera.Get()) c->targetTexture = texture.get();
    if (Platform::RawImage* image = rawImage.Get()) image->SetTexture(texture.get());
}

} // namespace Utils
