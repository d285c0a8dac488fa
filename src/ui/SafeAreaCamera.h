#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Camera;
}

namespace BrelkTools::Menus::Utils {

/// Keeps the 3D picture of the camera beside it inside the screen's safe rectangle, less the ad
/// banner at the bottom when `usingAdsHeight`: the camera frames its view in that band (as a
/// viewport there would), so what the run camera aims at (the crowd and what lies ahead of it)
/// is never under the banner or a cut-out. The world still fills the whole screen behind them.
/// Follows the banner and the screen every late frame, before the picture is drawn.
class SafeAreaCamera final : public Platform::Behaviour {
    GRAVIK_OBJECT(SafeAreaCamera, Platform::Behaviour)

public:
    /// After the safe areas of the interface.
    static constexpr int executionOrder = 10001;

    void LateUpdate() override;
    void OnDisable() override;
    /// The camera's insets for the current screen and banner, now.
    void Apply();

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("usingAdsHeight", usingAdsHeight);
    }

    bool usingAdsHeight = true;

private:
    Platform::Camera* TargetCamera();
    Platform::Ref<Platform::Camera> camera;
};

} // namespace BrelkTools::Menus::Utils
