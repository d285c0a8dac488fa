/*
 * Checks how the version kept in Prefs is compared with the running application's version at
 * start-up to decide whether this run follows an update. The comparison happens when the version
 * component wakes, which also stores the current version for the next run. A test that needs an
 * older version must therefore write it before the start-up hooks run or the component is
 * activated.
 */
#include "game/AppVersion.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Prefs.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Core::Helpers::AppVersion;

namespace {

struct StoredVersion {
    const char* name;
    std::optional<std::string> stored; ///< nullopt: a fresh device
    bool updated;
    const char* previous; ///< null: the application's version
    friend std::ostream& operator<<(std::ostream& os, const StoredVersion& c) { return os << c.name; }
};

class AppVersionTest : public Testing::EngineTest, public ::testing::WithParamInterface<StoredVersion> {};

TEST_P(AppVersionTest, ComparesTheStoredVersionAtStartUpAndStoresTheCurrentOne) {
    if (GetParam().stored) {
        // Prefs survive the restart, so the hooks below see this value as if an earlier run had
        // left it.
        Prefs::SetString("AppVersion", *GetParam().stored);
        RestartEngine();
    }
    StartupHooks::RunAll(GetEngine());
    ASSERT_NE(AppVersion::Instance(), nullptr);
    EXPECT_EQ(AppVersion::HasBeenUpdated(), GetParam().updated);
    EXPECT_EQ(AppVersion::PreviousVersion(),
              GetParam().previous ? GetParam().previous : Application::Version());
    EXPECT_EQ(AppVersion::CurrentVersion(), Application::Version());
    EXPECT_EQ(Prefs::GetString("AppVersion"), Application::Version());
}

// A device with nothing stored counts as updated from "0.0.0". A stored version equal to the
// current one is no update, and the previous version then equals the current one.
INSTANTIATE_TEST_SUITE_P(Versions, AppVersionTest,
                         ::testing::Values(StoredVersion{"FreshDevice", std::nullopt, true, "0.0.0"},
                                           StoredVersion{"Older", std::string("0.0.9"), true, "0.0.9"},
                                           StoredVersion{"Same", std::string(GRAVIK_VERSION), false,
                                                         nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

using AppVersionRunsTest = Testing::EngineTest;

TEST_F(AppVersionRunsTest, OnlyTheFirstRunOnADataFolderIsAnUpdate) {
    StartupHooks::RunAll(GetEngine());
    EXPECT_TRUE(AppVersion::HasBeenUpdated());
    RestartEngine();
    // The first run stored the current version, so the second finds an equal one and reports no
    // update.
    StartupHooks::RunAll(GetEngine());
    EXPECT_FALSE(AppVersion::HasBeenUpdated());
}

TEST_F(AppVersionRunsTest, CallbacksAddedBeforeWakingRunOnceWithBothVersions) {
    Prefs::SetString("AppVersion", "0.0.1");
    // Created inactive so that the callback is registered before the component wakes, which is
    // when the callbacks run.
    GameObject& go = GameObject::CreateInactive("Probe");
    AppVersion& probe = go.AddComponent<AppVersion>();
    std::vector<std::string> seen;
    probe.WhenUpdated([&](const std::string& previous, const std::string& current) {
        seen.push_back(previous + " -> " + current);
    });
    go.SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"0.0.1 -> " + Application::Version()}));
    // Registered after waking, so it is not called, and switching the object off and on does not
    // wake the component again.
    probe.WhenUpdated([&](const std::string&, const std::string&) { seen.push_back("late"); });
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(seen.size(), 1u) << "a component wakes once";
}

} // namespace
