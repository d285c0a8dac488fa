/*
 * Listens on the event bus for the start of a level's unload and passes each one to the
 * advertising facade as an interstitial request. The subscription lasts from enable to disable.
 */
#include "run/flow/InterstitialBetweenLevels.h"

#include "core/EventBus.h"
#include "platform/engine/Serialization.h"
#include "run/flow/LevelSceneBase.h"
#include "services/Advertisement.h"

namespace Gravik::Games {

GRAVIK_REGISTER(InterstitialBetweenLevels)

using BrelkTools::Core::DesignPatterns::EventBus;
using UnloadStart = Gravik::Levels::LevelSceneBase::OnUnloadStartEventBusAction;

void InterstitialBetweenLevels::OnEnable() {
    Base::OnEnable();
    // The flag keeps a repeated enable from adding a second listener, which would double the
    // requests.
    if (subscribed) return;
    EventBus::Get<UnloadStart>().AddListener(this, &InterstitialBetweenLevels::OnLevelUnload);
    subscribed = true;
}

void InterstitialBetweenLevels::OnDisable() {
    Base::OnDisable();
    if (!subscribed) return;
    EventBus::Get<UnloadStart>().RemoveListener(this, &InterstitialBetweenLevels::OnLevelUnload);
    subscribed = false;
}

void InterstitialBetweenLevels::OnLevelUnload() {
    auto* ads = BrelkTools::PlimoManager::Advertisement::Instance();
    if (!ads) return;
    // Counts requests handed to the facade, whether or not an ad appears; without a facade nothing
    // is counted.
    ++requests;
    ads->ShowInterstitial(placement, nullptr);
}

} // namespace Gravik::Games
