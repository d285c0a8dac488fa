/*
 * Checks how the TransiLevel setting is decided: by the remote file, by the absence of one, or by
 * the player's own choice, which beats the file. Each test runs the start-up hooks, adds an
 * EasyRemoteConfig component and steps 60 frames before it reads the outcome.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "game/Setting.h"
#include "platform/engine/Backend.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "services/EasyRemoteConfig.h"
#include "support/EngineFixture.h"

namespace {

class RemoteSettingsTest : public Testing::EngineTest {
protected:
    // Both values are static and outlive a test, so either one left set would decide how the next
    // test starts.
    ~RemoteSettingsTest() override {
        NimbGame::Games::Setting::SetPlayerTransiLevel(std::nullopt);
        NimbGame::Games::Setting::SetTransiLevel(false);
    }
};

TEST_F(RemoteSettingsTest, TransiLevelFromTheRemoteFileIsReadAndLogged) {
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the start-up hooks run.
    std::ofstream(dataDir.File(Platform::Sdk::RemoteConfigSource::fileName))
        << R"({"values": {"TransiLevel": true}})";
    Platform::LogCapture log;
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    Make("EasyRemoteConfig").AddComponent<BrelkTools::EasyRemoteConfigs::EasyRemoteConfig>();
    // Still off here, so the true read after the steps comes from the fetch and not from an
    // earlier test.
    EXPECT_FALSE(NimbGame::Games::Setting::TransiLevel());
    Step(60);
    EXPECT_TRUE(NimbGame::Games::Setting::TransiLevel());
    EXPECT_EQ(log.Count("Remote settings: TransiLevel is on"), 1);
}

TEST_F(RemoteSettingsTest, WithoutTheFileTransiLevelStaysOff) {
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    auto& config = Make("EasyRemoteConfig").AddComponent<BrelkTools::EasyRemoteConfigs::EasyRemoteConfig>();
    Step(60);
    EXPECT_TRUE(config.IsRemoteConfigFetched());
    EXPECT_FALSE(NimbGame::Games::Setting::TransiLevel());
}

// The player's choice from the command line stands whatever the remote file says later.
TEST_F(RemoteSettingsTest, ThePlayersChoiceWinsOverTheRemoteValue) {
    std::ofstream(dataDir.File(Platform::Sdk::RemoteConfigSource::fileName))
        << R"({"values": {"TransiLevel": false}})";
    Platform::LogCapture log;
    NimbGame::Games::Setting::SetPlayerTransiLevel(true);
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    auto& config = Make("EasyRemoteConfig").AddComponent<BrelkTools::EasyRemoteConfigs::EasyRemoteConfig>();
    Step(60);
    EXPECT_TRUE(config.IsRemoteConfigFetched());
    EXPECT_TRUE(NimbGame::Games::Setting::TransiLevel());
    EXPECT_EQ(log.Count("Remote settings: TransiLevel is on (the player's choice)"), 1);
}

} // namespace
