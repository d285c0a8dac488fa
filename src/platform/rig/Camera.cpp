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

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float band = 1 - insetBottom - insetTop;
    Mat4 projection = glm::perspective(glm::radians(fov), a / band, nearPlane, farPlane);
    if (insetBottom == 0 && insetTop == 0) return projection;
    // Squeeze clip-space y into the band: [-1, 1] -> [-1 + 2 bottom, 1 - 2 top].
    Mat4 squeeze{1};
    squeeze[1][1] = band;
    squeeze[3][1] = insetBottom - insetTop;
    return squeeze * projection;
}

void Camera::SetScreenInsets(float bottom, float top) {
    auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 0.45f) : 0.0f; };
    insetBottom = clean(bottom);
    insetTop = clean(top);
}

Camera* Camera::Main() {
    auto& list = EnabledCameras();
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    Camera* first = nullptr;
    for (const Ref<Camera>& c : list) {
        if (!c->IsActiveAndEnabled() || c->targetTexture) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c.Get();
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

void Camera::OnDisable() {
    auto& list = EnabledCameras();
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

} // namespace Platform
