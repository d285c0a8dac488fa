#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Material.h"

namespace Platform {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// The global look of the world: sky, ambient light, reflections and fog. Every value is kept as
/// written, whatever the modes; the renderer reads the ones its modes use.
struct RenderEnvironment {
    /// The sky: its "_Color" at the top of the view, its "_HorizonColor" (if any) low down. Without
    /// one the sky is the camera's background colour.
    Ref<Material> skyboxMaterial;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientSkyColor{0.45f, 0.45f, 0.5f, 1};
    Color ambientEquatorColor{0.35f, 0.35f, 0.4f, 1};
    Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1};
    float ambientIntensity = 1;
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    /// In Custom mode, what lit surfaces reflect: a material read like the sky ("_Color" up,
    /// "_HorizonColor" low). No reflection cubes are drawn, so `defaultReflectionResolution` and
    /// `reflectionBounces` are kept as written and change nothing on screen.
    Ref<Asset> customReflection;
    int defaultReflectionResolution = 128;
    float reflectionIntensity = 1;
    int reflectionBounces = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;

    template <class V> void Reflect(V& v) {
        v("skyboxMaterial", skyboxMaterial);
        v("ambientMode", ambientMode);
        v("ambientSkyColor", ambientSkyColor);
        v("ambientEquatorColor", ambientEquatorColor);
        v("ambientGroundColor", ambientGroundColor);
        v("ambientIntensity", ambientIntensity);
        v("defaultReflectionMode", defaultReflectionMode);
        v("customReflection", customReflection);
        v("defaultReflectionResolution", defaultReflectionResolution);
        v("reflectionIntensity", reflectionIntensity);
        v("reflectionBounces", reflectionBounces);
        v("fog", fog);
        v("fogColor", fogColor);
        v("fogMode", fogMode);
        v("fogStartDistance", fogStartDistance);
        v("fogEndDistance", fogEndDistance);
        v("fogDensity", fogDensity);
    }
};

/// The engine's global render settings (one per engine). Write `RenderSettings::Current().fog =
/// true` and the next frame is drawn with it.
class RenderSettings : public EngineSubsystem {
public:
    explicit RenderSettings(Engine&) {}

    RenderEnvironment environment;

    /// The settings of the current engine.
    static RenderEnvironment& Current();

    /// Ambient light coming from above, from the side and from below, after the ambient mode.
    void AmbientColors(Color& sky, Color& equator, Color& ground) const;
    /// Colours of the sky at the top of the view and at the horizon; `fallback` without a sky.
    void SkyColors(const Color& fallback, Color& top, Color& horizon) const;
    /// What lit surfaces reflect, up and at the horizon: the sky (Skybox mode), or the custom
    /// reflection material (Custom mode; the sky when it is not a material). Returns the intensity
    /// to use, `reflectionIntensity` clamped to 0..1 (0 when not a number).
    float ReflectionColors(const Color& fallback, Color& top, Color& horizon) const;
};

/// Puts a look into the render settings when it wakes: a scene's lighting as data.
class SceneLighting : public Behaviour {
    GRAVIK_OBJECT(SceneLighting, Behaviour)

public:
    SceneLighting() = default;

    RenderEnvironment environment;

    void Awake() override { Apply(); }
    /// Copies `environment` into the current engine's render settings.
    void Apply();

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("environment", environment);
    }
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::AmbientMode, {Platform::AmbientMode::Skybox, "Skybox"},
                  {Platform::AmbientMode::Trilight, "Trilight"}, {Platform::AmbientMode::Flat, "Flat"},
                  {Platform::AmbientMode::Custom, "Custom"});
GRAVIK_ENUM_NAMES(Platform::DefaultReflectionMode, {Platform::DefaultReflectionMode::Skybox, "Skybox"},
                  {Platform::DefaultReflectionMode::Custom, "Custom"});
GRAVIK_ENUM_NAMES(Platform::FogMode, {Platform::FogMode::Linear, "Linear"},
                  {Platform::FogMode::Exponential, "Exponential"},
                  {Platform::FogMode::ExponentialSquared, "ExponentialSquared"});
