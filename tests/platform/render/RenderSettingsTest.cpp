/*
 * Checks how the render settings turn the scene's environment into ambient, sky and reflection
 * colours, and when a lighting component's own environment becomes the current one. The colour
 * tests fill in the engine's RenderSettings, ask for colours through output parameters and compare
 * them with exact values. Sky and reflection materials are first added to the engine's assets, and
 * the environment then points at the added object.
 */
#include "platform/render/RenderSettings.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class RenderSettingsTest : public Testing::EngineTest {};

struct AmbientCase {
    AmbientMode mode;
    Color sky, equator, ground;
};

class AmbientModeTest : public Testing::EngineTest, public ::testing::WithParamInterface<AmbientCase> {};

// Sky material and all three ambient colours are set to different values in every case, so a mode
// that reads the wrong source fails.
TEST_P(AmbientModeTest, AmbientFollowsItsMode) {
    RenderSettings& rs = GetEngine().Get<RenderSettings>();
    auto sky = std::make_unique<Material>();
    sky->color = Color(0.2f, 0.4f, 0.8f, 1);
    sky->SetColor("_HorizonColor", Color(0.6f, 0.8f, 1, 1));
    rs.environment.skyboxMaterial =
        static_cast<Material*>(&GetEngine().Assets().Add("materials/Sky.json", std::move(sky)));
    rs.environment.ambientMode = GetParam().mode;
    rs.environment.ambientSkyColor = Color(0.5f, 0.5f, 0.5f, 1);
    rs.environment.ambientEquatorColor = Color(0.3f, 0.3f, 0.3f, 1);
    rs.environment.ambientGroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    // Only the Skybox case expects this factor in its result; Flat and Trilight expect the colours
    // exactly as set.
    rs.environment.ambientIntensity = 0.5f;
    Color s, e, g;
    rs.AmbientColors(s, e, g);
    EXPECT_EQ(s, GetParam().sky);
    EXPECT_EQ(e, GetParam().equator);
    EXPECT_EQ(g, GetParam().ground);
}

// Flat repeats the sky colour three times. Skybox scales by the intensity of 0.5, and its ground
// is the horizon colour halved once more: red 0.6 * 0.5 * 0.5 = 0.15.
INSTANTIATE_TEST_SUITE_P(
    Modes, AmbientModeTest,
    ::testing::Values(
        AmbientCase{AmbientMode::Flat, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        AmbientCase{
            AmbientMode::Trilight, {0.5f, 0.5f, 0.5f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1}},
        AmbientCase{AmbientMode::Skybox, Color(0.2f, 0.4f, 0.8f, 1) * 0.5f, Color(0.6f, 0.8f, 1, 1) * 0.5f,
                    Color(0.6f, 0.8f, 1, 1) * 0.25f}),
    [](const auto& param) { return std::string(EnumToString(param.param.mode)); });

TEST_F(RenderSettingsTest, SkyFallsBackToTheCameraBackground) {
    RenderSettings& rs = GetEngine().Get<RenderSettings>();
    Color top, horizon;
    // No skybox material is set here, so the colour passed in must fill both outputs.
    rs.SkyColors(Color(0.1f, 0.2f, 0.3f, 1), top, horizon);
    EXPECT_EQ(top, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(horizon, top);
}

TEST_F(RenderSettingsTest, SceneLightingAppliesItsLookWhenItWakes) {
    // Created inactive so the fields can be filled before the component wakes; fog must stay off
    // until SetActive(true).
    GameObject& go = GameObject::CreateInactive("Lighting");
    auto& lighting = go.AddComponent<SceneLighting>();
    lighting.environment.fog = true;
    lighting.environment.fogMode = FogMode::Linear;
    lighting.environment.fogColor = Color(1, 0, 0, 1);
    EXPECT_FALSE(RenderSettings::Current().fog);
    go.SetActive(true);
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().fogMode, FogMode::Linear);
    EXPECT_EQ(RenderSettings::Current().fogColor, Color(1, 0, 0, 1));
}

TEST_F(RenderSettingsTest, ReflectionsComeFromTheSkyOrTheCustomMaterialClamped) {
    RenderSettings& rs = GetEngine().Get<RenderSettings>();
    auto sky = std::make_unique<Material>();
    sky->color = Color(0.2f, 0.4f, 0.8f, 1);
    sky->SetColor("_HorizonColor", Color(0.6f, 0.8f, 1, 1));
    rs.environment.skyboxMaterial =
        static_cast<Material*>(&GetEngine().Assets().Add("materials/ReflectSky.json", std::move(sky)));
    auto custom = std::make_unique<Material>();
    custom->color = Color(1, 0.5f, 0, 1);
    // Set while the mode is still Skybox, so the first check also shows that the mode, not the
    // mere presence of this material, decides.
    rs.environment.customReflection =
        static_cast<Asset*>(&GetEngine().Assets().Add("materials/Custom.json", std::move(custom)));
    Color top, horizon;
    rs.environment.reflectionIntensity = 0.5f;
    EXPECT_FLOAT_EQ(rs.ReflectionColors(Color::Black(), top, horizon), 0.5f);
    EXPECT_EQ(top, Color(0.2f, 0.4f, 0.8f, 1)) << "Skybox mode reflects the sky";
    EXPECT_EQ(horizon, Color(0.6f, 0.8f, 1, 1));
    rs.environment.defaultReflectionMode = DefaultReflectionMode::Custom;
    // Above the range on purpose: 3 must come back as 1.
    rs.environment.reflectionIntensity = 3;
    EXPECT_FLOAT_EQ(rs.ReflectionColors(Color::Black(), top, horizon), 1.0f);
    EXPECT_EQ(top, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(horizon, Color(1, 0.5f, 0, 1)) << "no horizon colour: one colour";
    rs.environment.customReflection = nullptr;
    // NaN fails every ordered comparison, so a plain range check can let it through; the strength
    // must be 0 while the colours are still filled in.
    rs.environment.reflectionIntensity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(rs.ReflectionColors(Color::Black(), top, horizon), 0.0f);
    EXPECT_EQ(top, Color(0.2f, 0.4f, 0.8f, 1)) << "Custom without a material: the sky";
}

} // namespace
