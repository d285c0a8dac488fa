#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

/// A directional light: it shines along its object's forward axis. The renderer lights the scene
/// with the brightest active light (the level's main light).
class Light : public Behaviour {
    GRAVIK_OBJECT(Light, Behaviour)

public:
    Light() = default;

    Color color = Color::White();
    float intensity = 1;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float Intensity() const { return intensity; }
    /// Negative intensities are taken as 0.
    void SetIntensity(float value) { intensity = value < 0 ? 0 : value; }
    /// Unit direction the light travels in (world space).
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("color", color);
        v("intensity", intensity);
    }
};

} // namespace Platform
