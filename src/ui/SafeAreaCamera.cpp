/*
 * Keeps a camera's view clear of screen cut-outs and the ad banner by setting its bottom and top
 * insets as fractions of screen height. Recomputing on each late update picks up changes without
 * notifications.
 */
#include "ui/SafeAreaCamera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"
#include "platform/rig/Camera.h"
#include "ui/SafeArea.h"

namespace BrelkTools::Menus::Utils {

GRAVIK_REGISTER(SafeAreaCamera, "BrelkTools.Menus.Utils.SafeAreaCamera")

Platform::Camera* SafeAreaCamera::TargetCamera() {
    if (!camera) camera = GetGameObject().GetComponent<Platform::Camera>();
    return camera.Get();
}

void SafeAreaCamera::Apply() {
    Platform::Camera* target = TargetCamera();
    if (!target) return;
    const float height = static_cast<float>(Platform::Screen::Height());
    // Guards the divisions below against a zero height.
    if (!(height > 0)) {
        target->SetScreenInsets(0, 0);
        return;
    }
    const Platform::Rect safe = Platform::Screen::SafeArea();
    const float banner = usingAdsHeight ? SafeArea::AdsHeight() : 0.0f;
    // With height 2000, safe.y 100, safe.height 1800 and a banner of 150, bottom is 250 (0.125)
    // and top is 100 (0.05).
    const float bottom = std::max(0.0f, safe.y) + banner;
    const float top = std::max(0.0f, height - (safe.y + safe.height));
    target->SetScreenInsets(bottom / height, top / height);
}

void SafeAreaCamera::LateUpdate() {
    Apply();
}

void SafeAreaCamera::OnDisable() {
    Base::OnDisable();
    if (Platform::Camera* target = camera.Get()) target->SetScreenInsets(0, 0);
}

} // namespace BrelkTools::Menus::Utils
