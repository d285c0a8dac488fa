/*
 * Forwards five level phase events from the global event bus to scene events on this component.
 * Enabling adds one listener per phase and stores its token; disabling hands the tokens back, so
 * the two lists must name the same phases.
 */
#include "run/flow/LevelPhaseEvents.h"

#include "core/EventBus.h"
#include "platform/engine/Serialization.h"
#include "run/flow/LevelSceneBase.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelPhaseEvents, "Gravik.Levels.LevelPhaseEvents")

using BrelkTools::Core::DesignPatterns::EventBus;

void LevelPhaseEvents::OnEnable() {
    Base::OnEnable();
    Platform::Ref<LevelPhaseEvents> self(this);
    // Each listener checks that this component is still there: the bus outlives it.
    auto raise = [self](Platform::SceneEvent<> LevelPhaseEvents::*event) {
        // The inner lambda copies the weak handle and the member pointer, because it runs long
        // after `raise` has gone out of scope. The member pointer lets one lambda serve all five
        // events.
        return [self, event] {
            if (LevelPhaseEvents* events = self.Get()) (events->*event).Invoke();
        };
    };
    // A lambda can't be compared with another, so the token is what identifies this listener for
    // removal.
    introToken = EventBus::Get<LevelSceneBase::OnIntroStartEventBusAction>().AddListener(
        raise(&LevelPhaseEvents::OnIntroStart));
    playToken = EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().AddListener(
        raise(&LevelPhaseEvents::OnPlayStart));
    outroToken = EventBus::Get<LevelSceneBase::OnOutroStartEventBusAction>().AddListener(
        raise(&LevelPhaseEvents::OnOutroStart));
    endToken = EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().AddListener(
        raise(&LevelPhaseEvents::OnEndStart));
    unloadToken = EventBus::Get<LevelSceneBase::OnUnloadStartEventBusAction>().AddListener(
        raise(&LevelPhaseEvents::OnUnloadStart));
}

void LevelPhaseEvents::OnDisable() {
    Base::OnDisable();
    // Each token goes back to the bus of the event type that issued it.
    EventBus::Get<LevelSceneBase::OnIntroStartEventBusAction>().RemoveListener(introToken);
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().RemoveListener(playToken);
    EventBus::Get<LevelSceneBase::OnOutroStartEventBusAction>().RemoveListener(outroToken);
    EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().RemoveListener(endToken);
    EventBus::Get<LevelSceneBase::OnUnloadStartEventBusAction>().RemoveListener(unloadToken);
}

} // namespace Gravik::Levels
