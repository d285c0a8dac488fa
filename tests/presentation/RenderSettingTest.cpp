/*
 * Checks that a look, loaded from JSON, reaches the engine's global render environment and the
 * level's sun. Data travels from RenderSettingData::Apply() to RenderSettings::Current() for the
 * environment part, and through ManagedLight::Instance() to a Light for the light part. The two
 * parts are independent: with no light to write to, the environment is still applied. Tests share
 * that one global environment through Engine(), so they set a field to the opposite value before
 * the call that should change it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Light.h"
#include "presentation/ManagedLight.h"
#include "presentation/RenderSettingData.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::RenderSettings::RenderSetting;
using BrelkTools::RenderSettings::RenderSettingData;
using Gravik::Levels::RenderSettings::ManagedLight;

namespace {

class RenderSettingTest : public Testing::EngineTest {
protected:
    /// A level root with its sun and the sun's ManagedLight.
    Light& LevelWithSun(const std::string& name) {
        GameObject& level = Make(name);
        GameObject& sun = Make(name + " Sun", &level.GetTransform());
        Light& light = sun.AddComponent<Light>();
        // The ManagedLight is the link a look uses to find its light; the component is added first
        // and given its light afterwards.
        sun.AddComponent<ManagedLight>().light = Ref<Light>(&light);
        return light;
    }
    // Fields missing from the JSON keep their defaults, so the default argument of "{}" gives a
    // fresh look. The asset store takes ownership, which keeps the returned reference valid after
    // this method ends.
    RenderSettingData& Data(const std::string& json = "{}") {
        auto data = std::make_unique<RenderSettingData>();
        std::string error;
        EXPECT_TRUE(FromJsonString(json, *data, error)) << error;
        return static_cast<RenderSettingData&>(
            GetEngine().Assets().Add("test/Look" + std::to_string(++looks) + ".json", std::move(data)));
    }
    static RenderEnvironment& Engine() { return RenderSettings::Current(); }
    // Numbers the asset paths (test/Look1.json, test/Look2.json), so several looks in one test
    // don't share a path.
    int looks = 0;
};

TEST_F(RenderSettingTest, AFreshLookSetsTheDefaultLight) {
    Light& sun = LevelWithSun("Level");
    // Colour and intensity start away from the defaults, so the checks below can pass only if the
    // look wrote them.
    sun.SetColor({0.2f, 0.3f, 0.4f, 1});
    sun.SetIntensity(3);
    Data().Apply();
    Quat expected = Math::Euler({50, -120, 0});
    Quat got = sun.GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1.0f, 1e-5f);
    EXPECT_EQ(sun.GetColor(), Color::White());
    EXPECT_FLOAT_EQ(sun.Intensity(), 1.0f);
}

TEST_F(RenderSettingTest, EveryEnvironmentFieldIsWrittenWhateverTheModes) {
    RenderSettingData& data =
        Data(R"({"environment": {"ambientMode": "Flat", "ambientSkyColor": [0.1, 0.2, 0.3, 1],
        "ambientEquatorColor": [0.4, 0.4, 0.4, 1], "ambientIntensity": 0.7, "defaultReflectionResolution": 64,
        "reflectionIntensity": 0.5, "reflectionBounces": 2, "fog": false, "fogColor": [0.9, 0.5, 0.1, 1],
        "fogMode": "Exponential", "fogStartDistance": 12, "fogEndDistance": 99, "fogDensity": 0.03}})");
    // Starts as true so that the look's false has to be written, not merely left as it was.
    Engine().fog = true;
    data.Apply();
    EXPECT_EQ(Engine().ambientMode, AmbientMode::Flat);
    EXPECT_EQ(Engine().ambientSkyColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(Engine().ambientEquatorColor, (Color{0.4f, 0.4f, 0.4f, 1})) << "a Trilight colour in Flat mode";
    EXPECT_FLOAT_EQ(Engine().ambientIntensity, 0.7f);
    EXPECT_EQ(Engine().defaultReflectionResolution, 64);
    EXPECT_EQ(Engine().reflectionBounces, 2);
    EXPECT_FALSE(Engine().fog);
    EXPECT_EQ(Engine().fogColor, (Color{0.9f, 0.5f, 0.1f, 1})) << "the fog colour with fog off";
    EXPECT_EQ(Engine().fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(Engine().fogStartDistance, 12);
    EXPECT_FLOAT_EQ(Engine().fogEndDistance, 99);
    EXPECT_FLOAT_EQ(Engine().fogDensity, 0.03f);
}

TEST_F(RenderSettingTest, CopyFromTheEngineGivesBackTheSameLook) {
    Engine().fog = true;
    Engine().fogColor = {0.25f, 0.5f, 0.75f, 1};
    Engine().ambientMode = AmbientMode::Trilight;
    Engine().fogEndDistance = 123;
    RenderSettingData& data = Data();
    data.environment.CopyFromLightingPanel();
    // Wipes the engine's values after they were copied, so what the checks read can come only from
    // the data.
    Engine() = RenderEnvironment{};
    // Applies the environment part alone; this test has no light in the scene.
    data.environment.Apply();
    EXPECT_TRUE(Engine().fog);
    EXPECT_EQ(Engine().fogColor, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(Engine().ambientMode, AmbientMode::Trilight);
    EXPECT_FLOAT_EQ(Engine().fogEndDistance, 123);
}

TEST_F(RenderSettingTest, TheComponentAppliesAtStartOnlyWhenAsked) {
    LevelWithSun("Level");
    RenderSettingData& data = Data(R"({"environment": {"fog": true, "fogEndDistance": 77}})");
    Engine().fog = false;
    GameObject& later = Make("Later");
    auto& manual = later.AddComponent<RenderSetting>();
    // Set before the first Step, because the flag is read when the component starts rather than
    // when it is added.
    manual.applyAtStart = false;
    manual.renderSettingsData = Ref<RenderSettingData>(&data);
    Make("Empty").AddComponent<RenderSetting>(); // no data: nothing happens
    Step(2);
    EXPECT_FALSE(Engine().fog);
    // An explicit call works even with applyAtStart off.
    manual.Apply();
    EXPECT_TRUE(Engine().fog);
    // Clears what the manual call left behind, so the next component's effect can be told apart
    // from it.
    Engine().fog = false;
    Make("AtStart").AddComponent<RenderSetting>().renderSettingsData = Ref<RenderSettingData>(&data);
    EXPECT_FALSE(Engine().fog) << "applied when it starts, not when it is added";
    Step();
    EXPECT_TRUE(Engine().fog);
    EXPECT_FLOAT_EQ(Engine().fogEndDistance, 77);
}

TEST_F(RenderSettingTest, TheNewestLevelsLightWinsAndNothingOutlivesItsLevel) {
    Light& oldSun = LevelWithSun("Old Level");
    Light& newSun = LevelWithSun("New Level");
    // Both levels exist at once, as during a change of level, and the instance is the one made
    // last.
    ASSERT_EQ(ManagedLight::Instance()->Light(), &newSun);
    Scene* levelScene = newSun.GetGameObject().GetScene();
    Step();
    EXPECT_EQ(newSun.GetGameObject().GetScene(), levelScene) << "never moved to the persistent scene";
    RenderSettingData& look = Data(R"({"light": {"color": [1, 0.5, 0, 1], "intensity": 2}})");
    // A value that differs from the look's 2, so a write to the wrong sun would be noticed.
    oldSun.SetIntensity(0.3f);
    look.Apply();
    EXPECT_FLOAT_EQ(newSun.Intensity(), 2.0f);
    EXPECT_FLOAT_EQ(oldSun.Intensity(), 0.3f) << "the old level keeps its light";
    // Destroys the level root, which takes the sun below it along. The old level's ManagedLight
    // still exists, yet the instance becomes null instead of falling back to it.
    Destroy(newSun.GetTransform().Parent()->GetGameObject());
    Step();
    EXPECT_EQ(ManagedLight::Instance(), nullptr) << "none is made on demand";
}

struct MissingCase {
    const char* name;
    bool withManagedLight;
    // Text that tells the two causes apart in the log; one matching warning is expected per
    // Apply().
    const char* warning;
};

class RenderSettingMissingLightTest : public RenderSettingTest,
                                      public ::testing::WithParamInterface<MissingCase> {};

TEST_P(RenderSettingMissingLightTest, TheLightLookWarnsAndIsSkippedTheRestApplies) {
    // Adds the component but leaves its light unset; in the other case the scene has no
    // ManagedLight at all.
    if (GetParam().withManagedLight) Make("Sun").AddComponent<ManagedLight>();
    LogCapture log;
    RenderSettingData& look = Data(R"({"environment": {"fog": true}})");
    // With fog off beforehand, fog on afterwards shows that the missing light did not stop the
    // environment part.
    Engine().fog = false;
    look.Apply();
    EXPECT_TRUE(Engine().fog);
    EXPECT_EQ(log.Count(LogLevel::Warning, GetParam().warning), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RenderSettingMissingLightTest,
    ::testing::Values(MissingCase{"NoManagedLight", false, "no ManagedLight in the scene"},
                      MissingCase{"ManagedLightWithoutLight", true, "ManagedLight holds no light"}),
    [](const auto& param) { return std::string(param.param.name); });

class ShippedLookTest : public Testing::EngineTest, public ::testing::WithParamInterface<const char*> {};

// Loads each look from the real content by name, so a renamed file or a broken reference to the
// skybox material fails here.
TEST_P(ShippedLookTest, LoadsAndLightsTheLevel) {
    GameObject& sun = Make("Sun");
    Light& light = sun.AddComponent<Light>();
    sun.AddComponent<ManagedLight>().light = Ref<Light>(&light);
    auto* look = GetEngine().Assets().Load<RenderSettingData>(std::string("render/") + GetParam() + ".json");
    ASSERT_NE(look, nullptr);
    look->Apply();
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_NE(RenderSettings::Current().skyboxMaterial.Get(), nullptr);
    // Compared with the loaded data instead of a fixed colour, so the look can be retuned without
    // touching the test.
    EXPECT_EQ(light.GetColor(), look->light.color);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLookTest, ::testing::Values("Level01", "Level02", "Level03"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
