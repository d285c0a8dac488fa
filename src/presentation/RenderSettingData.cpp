/*
 * Copies a stored look into the engine's global render settings and onto the level's main light. A
 * RenderSetting component starts the process, at Start or on request, and its data asset passes
 * the call to each group in turn. The environment group writes through one shared reference to the
 * current settings, and can also be filled from them. The light group instead looks up the
 * ManagedLight instance each time it is applied, so it needs that light to exist by then.
 */
#include "presentation/RenderSettingData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Light.h"
#include "presentation/ManagedLight.h"

namespace BrelkTools::RenderSettings {

GRAVIK_REGISTER(RenderSettingData)
GRAVIK_REGISTER(RenderSetting)

namespace {
// Fetches the current settings on each call and returns them by reference, so an assignment
// through the result changes the engine's own values and not a copy.
Platform::RenderEnvironment& Engine() {
    return Platform::RenderSettings::Current();
}
} // namespace

// Groups are called through their common interface, the environment first. A light group that
// finds no target returns early, by which time the environment has already been written.
void RenderSettingData::Apply() {
    for (RenderSettingDataGroup* group : Groups())
        if (group) group->Apply();
}

// Goes through the single-field hooks, so a full apply and an edit of one field share the same
// write. A new field needs its hook called here as well, or a full apply would leave the engine's
// old value in place.
void RenderSettingData::Environment::Apply() {
    OnValueSkyboxMaterial();
    OnValueAmbientMode();
    OnValueAmbientSkyColor();
    OnValueAmbientEquatorColor();
    OnValueAmbientGroundColor();
    OnValueAmbientIntensity();
    OnValueDefaultReflectionMode();
    OnValueCustomReflection();
    OnValueDefaultReflectionResolution();
    OnValueReflectionIntensity();
    OnValueReflectionBounces();
    OnValueFog();
    OnValueFogColor();
    OnValueFogMode();
    OnValueFogStartDistance();
    OnValueFogEndDistance();
    OnValueFogDensity();
}

// The reverse of Apply: it overwrites this group's fields and leaves the engine untouched.
// Applying straight afterwards writes the same values back. The light group is not filled from
// here.
void RenderSettingData::Environment::CopyFromLightingPanel() {
    const Platform::RenderEnvironment& e = Engine();
    skyboxMaterial = e.skyboxMaterial;
    ambientMode = e.ambientMode;
    ambientSkyColor = e.ambientSkyColor;
    ambientEquatorColor = e.ambientEquatorColor;
    ambientGroundColor = e.ambientGroundColor;
    ambientIntensity = e.ambientIntensity;
    defaultReflectionMode = e.defaultReflectionMode;
    customReflection = e.customReflection;
    defaultReflectionResolution = e.defaultReflectionResolution;
    reflectionIntensity = e.reflectionIntensity;
    reflectionBounces = e.reflectionBounces;
    fog = e.fog;
    fogColor = e.fogColor;
    fogMode = e.fogMode;
    fogStartDistance = e.fogStartDistance;
    fogEndDistance = e.fogEndDistance;
    fogDensity = e.fogDensity;
}

void RenderSettingData::Environment::OnValueSkyboxMaterial() {
    Engine().skyboxMaterial = skyboxMaterial;
}
void RenderSettingData::Environment::OnValueAmbientMode() {
    Engine().ambientMode = ambientMode;
}
void RenderSettingData::Environment::OnValueAmbientSkyColor() {
    Engine().ambientSkyColor = ambientSkyColor;
}
void RenderSettingData::Environment::OnValueAmbientEquatorColor() {
    Engine().ambientEquatorColor = ambientEquatorColor;
}
void RenderSettingData::Environment::OnValueAmbientGroundColor() {
    Engine().ambientGroundColor = ambientGroundColor;
}
void RenderSettingData::Environment::OnValueAmbientIntensity() {
    Engine().ambientIntensity = ambientIntensity;
}
void RenderSettingData::Environment::OnValueDefaultReflectionMode() {
    Engine().defaultReflectionMode = defaultReflectionMode;
}
void RenderSettingData::Environment::OnValueCustomReflection() {
    Engine().customReflection = customReflection;
}
void RenderSettingData::Environment::OnValueDefaultReflectionResolution() {
    Engine().defaultReflectionResolution = defaultReflectionResolution;
}
void RenderSettingData::Environment::OnValueReflectionIntensity() {
    Engine().reflectionIntensity = reflectionIntensity;
}
void RenderSettingData::Environment::OnValueReflectionBounces() {
    Engine().reflectionBounces = reflectionBounces;
}
void RenderSettingData::Environment::OnValueFog() {
    Engine().fog = fog;
}
void RenderSettingData::Environment::OnValueFogColor() {
    Engine().fogColor = fogColor;
}
void RenderSettingData::Environment::OnValueFogMode() {
    Engine().fogMode = fogMode;
}
void RenderSettingData::Environment::OnValueFogStartDistance() {
    Engine().fogStartDistance = fogStartDistance;
}
void RenderSettingData::Environment::OnValueFogEndDistance() {
    Engine().fogEndDistance = fogEndDistance;
}
void RenderSettingData::Environment::OnValueFogDensity() {
    Engine().fogDensity = fogDensity;
}

void RenderSettingData::Light::Apply() {
    using Gravik::Levels::RenderSettings::ManagedLight;
    ManagedLight* managed = ManagedLight::Instance();
    // Both a missing ManagedLight and one with an empty reference end up as a null target; the
    // branch below tells them apart just for the warning text.
    Platform::Light* target = managed ? managed->Light() : nullptr;
    if (!target) {
        if (managed)
            Platform::Log::Warning(
                "Render settings: the level's ManagedLight holds no light; the light look is skipped");
        else
            Platform::Log::Warning(
                "Render settings: no ManagedLight in the scene; the light look is skipped");
        return;
    }
    // Replaces the light's rotation outright instead of turning it further, so applying the same
    // look twice gives the same direction.
    target->GetTransform().SetRotation(Platform::Math::Euler(orientation));
    target->SetColor(color);
    target->SetIntensity(intensity);
}

void RenderSetting::Start() {
    // With the flag off, the look waits for an explicit call to Apply.
    if (applyAtStart) Apply();
}

void RenderSetting::Apply() {
    // The reference is resolved at each call, so data assigned after Start is used by the next
    // Apply.
    if (RenderSettingData* data = renderSettingsData.Get()) data->Apply();
}

} // namespace BrelkTools::RenderSettings
