/*
 * Keeps only the time of the latest request for each strength and leaves the decision to Update().
 * The request methods overwrite a timestamp; Update() compares the three with the current time,
 * strongest first, and then applies the rate limit.
 */
#include "services/HapticManager.h"

#include <limits>

#include "game/Game.h"
#include "platform/engine/Serialization.h"
#include "platform/sdk/SdkServices.h"
#include "presentation/NimbTime.h"

namespace Utils {

GRAVIK_REGISTER(HapticManager, "Utils.HapticManager")

void HapticManager::LightImpact() {
    lastLight = NimbTime::Current();
}

void HapticManager::MediumImpact() {
    lastMedium = NimbTime::Current();
}

void HapticManager::HeavyImpact() {
    lastHeavy = NimbTime::Current();
}

void HapticManager::Reset() {
    nextUpdate = -std::numeric_limits<float>::infinity();
}

bool HapticManager::VibrationAllowed() {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    return !game || game->GetPlayerSetting().VibratorEnabled();
}

void HapticManager::Update() {
    // With the player's vibration switch off nothing plays, and what was asked meanwhile is
    // dropped rather than felt late when the switch comes back on.
    if (!VibrationAllowed()) {
        lastLight = lastMedium = lastHeavy = -std::numeric_limits<float>::infinity();
        return;
    }
    const float t = NimbTime::Current();
    Platform::Sdk::ImpactStyle style;
    if (t <= lastHeavy + buffer)
        style = Platform::Sdk::ImpactStyle::Heavy;
    else if (t <= lastMedium + buffer)
        style = Platform::Sdk::ImpactStyle::Medium;
    else if (t <= lastLight + buffer)
        style = Platform::Sdk::ImpactStyle::Light;
    else
        return;
    if (nextUpdate > t) return;
    Platform::Sdk::SdkServices::Current().Haptics().Impact(style);
    // Playing does not clear the request. With the default values a pulse at 2.00 blocks the next
    // until 2.10, while its request lapses after 2.05; delay has to stay above buffer for one
    // request to give one pulse.
    nextUpdate = t + delay;
}

} // namespace Utils
