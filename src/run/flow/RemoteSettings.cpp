// The run's settings that remote configuration may change at start.

#include "game/Setting.h"
#include "platform/engine/Log.h"
#include "services/RemoteConfig.h"
#include "ui/GameSkin.h"

namespace Gravik::Games {

namespace {

using BrelkTools::EasyRemoteConfigs::RemoteConfigRegistry;

const bool transiLevelRegistered = RemoteConfigRegistry::AddSetting(
    "TransiLevel", "Transition between the level", std::function<void(bool)>([](bool value) {
        // The player's own choice stands over what the remote file says.
        if (!NimbGame::Games::Setting::PlayerTransiLevel()) NimbGame::Games::Setting::SetTransiLevel(value);
    }));

const bool skinRegistered = RemoteConfigRegistry::AddSetting(
    "Skin", "The game's look", std::function<void(const std::string&)>([](const std::string& value) {
        Gravik::Skins::GameSkinSwitcher::SetRemoteSkin(value);
    }));

const bool transiLevelLogged = RemoteConfigRegistry::AddUpdateHandler("Gravik.Games.RemoteSettings", [] {
    Platform::Log::Message("Remote settings: TransiLevel is {}{}",
                           NimbGame::Games::Setting::TransiLevel() ? "on" : "off",
                           NimbGame::Games::Setting::PlayerTransiLevel() ? " (the player's choice)" : "");
});

} // namespace

} // namespace Gravik::Games
