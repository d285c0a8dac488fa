/*
 * Checks when the build settings singletons come into being: absent on a fresh engine, present
 * after the startup pass, and read from whatever content folder the engine runs on.
 */
#include "core/BuildSetting.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "platform/engine/Backend.h"

using namespace Platform;
using namespace BrelkTools::Core::BuildHelpers;

namespace CoreTest {
namespace {

using BuildSettingTest = ContentTest;

TEST_F(BuildSettingTest, ShippedBuildSettingsLoadAtStartUp) {
    EXPECT_EQ(BuildSetting::Instance(), nullptr);
    StartupHooks::RunAll(GetEngine());
    ASSERT_NE(BuildSetting::Instance(), nullptr);
    EXPECT_EQ(BuildSetting::Instance()->buildType, BuildTypes::Development);
    ASSERT_NE(ScriptingSymbolManaged::Instance(), nullptr);
}

TEST_F(BuildSettingTest, ReadsTheBuildTypeByName) {
    WriteContent("resources/BuildHelpersSetting.json",
                 R"({"type": "BrelkTools.Core.BuildHelpers.BuildSetting", "buildType": "SoftLaunch"})");
    UseWrittenContent();
    // Restarting alone does not fill the singletons, so the scan is run by hand, after the file is
    // written and its folder in use.
    BrelkTools::Core::DesignPatterns::SingletonScriptableObjectBase::RunStartupScan();
    ASSERT_NE(BuildSetting::Instance(), nullptr);
    EXPECT_EQ(BuildSetting::Instance()->buildType, BuildTypes::SoftLaunch);
    EXPECT_EQ(ScriptingSymbolManaged::Instance(), nullptr) << "missing here: stays empty";
}

} // namespace
} // namespace CoreTest
