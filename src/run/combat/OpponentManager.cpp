/*
 * Keeps the list of opponents and, on each play-phase physics step received over the EventBus,
 * moves the visible ones of the level in play. Awake publishes the manager through `live` and
 * subscribes it; OnDestroy undoes both.
 */
#include "run/combat/OpponentManager.h"

#include "core/EventBus.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "run/flow/LevelSceneBase.h"
#include "run/flow/RunLevel.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentManager)

using BrelkTools::Core::DesignPatterns::EventBus;
using PlayFixedUpdate = Gravik::Levels::LevelSceneBase::OnPlayFixedUpdateEventBusAction;

void OpponentManager::Awake() {
    Base::Awake();
    // An object already being destroyed after the base's Awake must neither take over `live` nor
    // receive physics steps.
    if (IsDestroying()) return;
    live = this;
    EventBus::Get<PlayFixedUpdate>().AddListener(this, &OpponentManager::OnPlayFixedUpdate);
    subscribed = true;
}

void OpponentManager::OnDestroy() {
    Base::OnDestroy();
    // Another manager may have become `live` meanwhile, and its entry must survive this one's end.
    if (live.Get() == this) live.Reset();
    if (subscribed)
        EventBus::Get<PlayFixedUpdate>().RemoveListener(this, &OpponentManager::OnPlayFixedUpdate);
    subscribed = false;
}

void OpponentManager::AddOpponent(Opponent& opponent) {
    for (const auto& ref : opponents)
        if (ref.Get() == &opponent) return;
    opponents.push_back(&opponent);
}

void OpponentManager::RemoveOpponent(Opponent& opponent) {
    for (std::size_t i = 0; i < opponents.size(); ++i)
        if (opponents[i].Get() == &opponent) {
            // Erasing shifts the later entries down, which keeps the registration order that the
            // movement step follows.
            opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

int OpponentManager::CountDead() const {
    int dead = 0;
    // Entries whose opponent is destroyed are skipped here, though Count still includes them.
    for (const auto& ref : opponents)
        if (const Opponent* o = ref.Get(); o && o->State() == Opponent::States::Dead) ++dead;
    return dead;
}

namespace {
// An opponent without a level matches none, so it stands still while a level is in play and moves
// only when Raising gives null.
bool IsOf(const Opponent& opponent, const Levels::LevelSceneBase* level) {
    Levels::RunLevel* own = opponent.Level();
    return own && &own->Scene() == level;
}
} // namespace

void OpponentManager::OnPlayFixedUpdate() {
    const float dt = NimbTime::DeltaFixed();
    // Movement steps never register or unregister opponents, so the list is stable here.
    // Two levels exist during a transition: only the opponents of the level in play move.
    const Levels::LevelSceneBase* playing = Levels::LevelSceneBase::Raising();
    for (const auto& ref : opponents)
        if (Opponent* o = ref.Get(); o && o->IsVisible() && (!playing || IsOf(*o, playing)))
            o->OnPlayFixedUpdate(dt);
}

} // namespace Gravik::Opponents
