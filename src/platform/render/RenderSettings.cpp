/*
 * Resolves the environment's modes into plain gradient colours. Skybox ambient and sky reflections
 * both go through SkyColors, so changing how it reads the sky material shifts them together. The
 * queries only read `environment`, while SceneLighting::Apply replaces it whole.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(SceneLighting)

RenderEnvironment& RenderSettings::Current() {
    return Engine::Current().Get<RenderSettings>().environment;
}

void RenderSettings::AmbientColors(Color& sky, Color& equator, Color& ground) const {
    const RenderEnvironment& e = environment;
    switch (e.ambientMode) {
    case AmbientMode::Trilight:
        sky = e.ambientSkyColor;
        equator = e.ambientEquatorColor;
        ground = e.ambientGroundColor;
        return;
    case AmbientMode::Skybox: {
        Color top, horizon;
        SkyColors(e.ambientSkyColor, top, horizon);
        float k = e.ambientIntensity;
        sky = top * k;
        equator = horizon * k;
        // With no sky material, intensity 1 and a sky red of 0.4, sky and equator get 0.4 and
        // ground 0.2.
        ground = horizon * (0.5f * k);
        return;
    }
    case AmbientMode::Flat:
    case AmbientMode::Custom:
    default:
        sky = equator = ground = e.ambientSkyColor;
        return;
    }
}

void RenderSettings::SkyColors(const Color& fallback, Color& top, Color& horizon) const {
    const Material* sky = environment.skyboxMaterial.Get();
    if (!sky) {
        top = horizon = fallback;
        return;
    }
    top = sky->color;
    // HasColor is asked first because GetColor answers a missing name with white and a warning.
    horizon = sky->HasColor("_HorizonColor") ? sky->GetColor("_HorizonColor") : sky->color;
}

float RenderSettings::ReflectionColors(const Color& fallback, Color& top, Color& horizon) const {
    // Null for an unset reference or a non-material asset, which both fall back to the sky.
    const auto* custom = dynamic_cast<const Material*>(environment.customReflection.Get());
    if (environment.defaultReflectionMode == DefaultReflectionMode::Custom && custom) {
        top = custom->color;
        horizon = custom->HasColor("_HorizonColor") ? custom->GetColor("_HorizonColor") : custom->color;
    } else {
        SkyColors(fallback, top, horizon);
    }
    const float intensity = environment.reflectionIntensity;
    // Clamping would let NaN through, hence the test; infinity also gives 0, not 1.
    return std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
}

void SceneLighting::Apply() {
    // Later edits to the component's copy need another Apply.
    RenderSettings::Current() = environment;
}

} // namespace Platform
