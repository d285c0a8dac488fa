#pragma once

#include "cameras/ManagedCamera.h"
#include "cameras/Shake.h"
#include "cameras/Transition.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace BrelkTools::CameraManager {

/// A demonstration panel: its buttons switch to `managedCamera` with its default transition, to
/// managed camera 1 with `overrideTransition`, by speed 5 to the camera named "Sphere", shorten
/// the running switch to 0.1 s, and play `shake`. Unset buttons are skipped.
class CameraManagerExampleUI : public Platform::Behaviour {
    GRAVIK_OBJECT(CameraManagerExampleUI, Platform::Behaviour)

public:
    Platform::Ref<ManagedCamera> managedCamera;
    Platform::Ref<CameraTransition> overrideTransition;
    Platform::Ref<Shake> shake;
    Platform::Ref<Platform::Button> buttonDefaultTransition;
    Platform::Ref<Platform::Button> buttonOverrideTransition;
    Platform::Ref<Platform::Button> buttonSpeedTransition;
    Platform::Ref<Platform::Button> buttonShortenTransition;
    Platform::Ref<Platform::Button> buttonShake;

    void OnClickDefaultTransition();
    void OnClickOverrideTransition();
    void OnClickSpeedTransition();
    void OnClickShortenTransition();
    void OnClickShake();

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("managedCamera", managedCamera);
        v("overrideTransition", overrideTransition);
        v("shake", shake);
        v("buttonDefaultTransition", buttonDefaultTransition);
        v("buttonOverrideTransition", buttonOverrideTransition);
        v("buttonSpeedTransition", buttonSpeedTransition);
        v("buttonShortenTransition", buttonShortenTransition);
        v("buttonShake", buttonShake);
    }
};

} // namespace BrelkTools::CameraManager
