/*
 * Builds the view and projection matrices of a camera and keeps the list from which the main
 * camera and the texture cameras are picked. OnEnable and OnDisable maintain that list, and its
 * order decides which camera is main when no tag settles it. Both projections go through Lens and
 * differ only in whether the screen insets apply.
 */
#include "platform/rig/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Camera)

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
} // namespace

void Camera::SetFieldOfView(float degrees) {
    fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 1.0f, 179.0f) : 60.0f;
}

Mat4 Camera::DefaultViewMatrix() const {
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * GetTransform().WorldToLocal();
}

Mat4 Camera::ViewMatrix() const {
    return viewOverride ? *viewOverride : DefaultViewMatrix();
}

namespace {
// The lens, framed in the band between the screen insets (shares of the height).
Mat4 Lens(float fieldOfView, float nearClip, float farClip, float aspect, float bottom, float top) {
    // Cleaned again here because fieldOfView is a public, reflected field that can be set without
    // SetFieldOfView.
    float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
    float nearPlane = std::max(nearClip, 1e-4f);
    float farPlane = std::max(farClip, nearPlane * 1.001f);
    // Each inset is at most 0.45, so the band is at least 0.1 and the division holds. An aspect of
    // 0.5 with insets of 0.1 and 0.1 gives a band of 0.8 and a lens aspect of 0.625.
    const float band = 1 - bottom - top;
    Mat4 projection = glm::perspective(glm::radians(fov), a / band, nearPlane, farPlane);
    if (bottom == 0 && top == 0) return projection;
    // Squeeze clip-space y into the band: [-1, 1] -> [-1 + 2 bottom, 1 - 2 top].
    Mat4 squeeze{1};
    squeeze[1][1] = band;
    // This offset is multiplied by w and so survives the perspective divide. With bottom 0.1 and
    // top 0, y = -1 lands on -0.8 and y = 1 stays at 1.
    squeeze[3][1] = bottom - top;
    return squeeze * projection;
}
} // namespace

Mat4 Camera::SightProjectionMatrix(float aspect) const {
    return Lens(fieldOfView, nearClipPlane, farClipPlane, aspect, 0, 0);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return Lens(fieldOfView, nearClipPlane, farClipPlane, aspect, insetBottom, insetTop);
}

void Camera::SetScreenInsets(float bottom, float top) {
    auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 0.45f) : 0.0f; };
    insetBottom = clean(bottom);
    insetTop = clean(top);
}

Camera* Camera::Main() {
    auto& list = EnabledCameras();
    // Empty references go first, as the loop below dereferences each entry unchecked.
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    Camera* first = nullptr;
    for (const Ref<Camera>& c : list) {
        if (!c->IsActiveAndEnabled() || c->targetTexture) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c.Get();
        // Remembers the earliest candidate but keeps looking, since a tagged camera later in the
        // list wins.
        if (!first) first = c.Get();
    }
    return first;
}

void Camera::TextureCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& c : EnabledCameras())
        if (c && c->IsActiveAndEnabled() && c->targetTexture) out.push_back(c.Get());
}

void Camera::OnEnable() {
    EnabledCameras().emplace_back(this);
}

// A camera enabled again joins at the end, so toggling one can change which untagged camera Main
// returns.
void Camera::OnDisable() {
    auto& list = EnabledCameras();
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

} // namespace Platform
