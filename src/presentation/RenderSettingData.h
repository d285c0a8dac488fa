#pragma once

#include <array>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace BrelkTools::RenderSettings {

/// A level's look as a data asset: the environment (sky, ambient, reflections, fog) and the main
/// light (direction, colour, strength). `Apply()` pushes every group into the engine.
class RenderSettingData : public Platform::Asset {
    GRAVIK_OBJECT(RenderSettingData, Platform::Asset)

public:
    /// One part of the look that knows how to put itself into the engine.
    class RenderSettingDataGroup {
    public:
        virtual ~RenderSettingDataGroup() = default;
        virtual void Apply() = 0;
    };

    /// The engine's global render settings, field by field. Every field is written by Apply()
    /// whatever the modes; the renderer reads the ones its modes use.
    class Environment final : public RenderSettingDataGroup {
    public:
        Platform::Ref<Platform::Material> skyboxMaterial;
        Platform::AmbientMode ambientMode = Platform::AmbientMode::Skybox;
        Platform::Color ambientSkyColor{0, 0, 0, 0};
        Platform::Color ambientEquatorColor{0, 0, 0, 0};
        Platform::Color ambientGroundColor{0, 0, 0, 0};
        float ambientIntensity = 0;
        Platform::DefaultReflectionMode defaultReflectionMode = Platform::DefaultReflectionMode::Skybox;
        Platform::Ref<Platform::Asset> customReflection;
        int defaultReflectionResolution = 0;
        float reflectionIntensity = 0;
        int reflectionBounces = 0;
        bool fog = false;
        Platform::Color fogColor{0, 0, 0, 0};
        Platform::FogMode fogMode = Platform::FogMode::Linear;
        float fogStartDistance = 0;
        float fogEndDistance = 0;
        float fogDensity = 0;

        /// Writes every field to the render settings, in declaration order.
        void Apply() override;
        /// Reads every field back from the engine's current render settings.
        void CopyFromLightingPanel();

        /// Editor hooks: each writes its one field to the render settings at once.
        void OnValueSkyboxMaterial();
        void OnValueAmbientMode();
        void OnValueAmbientSkyColor();
        void OnValueAmbientEquatorColor();
        void OnValueAmbientGroundColor();
        void OnValueAmbientIntensity();
        void OnValueDefaultReflectionMode();
        void OnValueCustomReflection();
        void OnValueDefaultReflectionResolution();
        void OnValueReflectionIntensity();
        void OnValueReflectionBounces();
        void OnValueFog();
        void OnValueFogColor();
        void OnValueFogMode();
        void OnValueFogStartDistance();
        void OnValueFogEndDistance();
        void OnValueFogDensity();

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

    /// The level's main light, set through the level's ManagedLight. A scene without one (or a
    /// ManagedLight holding no light) logs one warning and the light is left as it is.
    class Light final : public RenderSettingDataGroup {
    public:
        /// Euler degrees.
        Platform::Vec3 orientation{50, -120, 0};
        Platform::Color color = Platform::Color::White();
        float intensity = 1;

        void Apply() override;
        void OnValueOrientation() {}
        void OnValueColor() {}
        void OnValueIntensity() {}

        template <class V> void Reflect(V& v) {
            v("orientation", orientation);
            v("color", color);
            v("intensity", intensity);
        }
    };

    Environment environment;
    Light light;

    /// Applies every group, in declaration order (environment, then light).
    void Apply();
    /// The groups in declaration order; a new group is added here and applied with the others.
    std::array<RenderSettingDataGroup*, 2> Groups() { return {&environment, &light}; }

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("environment", environment);
        v("light", light);
    }
};

/// Applies a look to the engine: at Start when `applyAtStart`, or when `Apply()` is called.
/// Without data nothing changes.
class RenderSetting final : public Platform::Behaviour {
    GRAVIK_OBJECT(RenderSetting, Platform::Behaviour)

public:
    bool applyAtStart = true;
    Platform::Ref<RenderSettingData> renderSettingsData;

    void Start() override;
    void Apply();

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("applyAtStart", applyAtStart);
        v("renderSettingsData", renderSettingsData);
    }
};

} // namespace BrelkTools::RenderSettings
