#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace Utils {

/// Faces the view: after every LateUpdate-stage move of the cameras, its rotation becomes the
/// real camera's (the main camera, where the camera manager sits). Nothing without a camera.
class NimbCameraBillboard : public Platform::Behaviour {
    GRAVIK_OBJECT(NimbCameraBillboard, Platform::Behaviour)

public:
    void LateUpdate() override;
    /// Turns to the main camera now.
    void Face();

    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }
};

} // namespace Utils
