/*
 * Connects a lite state machine's three tick callbacks to either the StateMachineUpdater's events
 * or the FrameLoop signals. Subscribing stores one token per callback, and unsubscribing returns
 * each token to the event it came from. The callbacks hold a raw pointer to the machine, so its
 * destructor must unsubscribe before its members go away.
 */
#include "core/StateMachineLite.h"

namespace NimbKit::Detail {

using BrelkTools::Core::DesignPatterns::Helpers::StateMachineUpdater;

namespace {
// A machine ticks whether or not its owner is active; the owner's destruction stops it.
constexpr auto ownerRule = Platform::Event<>::OwnerRule::Alive;
} // namespace

void UpdaterTicks::Subscribe(std::function<void()> update, std::function<void()> fixedUpdate,
                             std::function<void()> lateUpdate, const Platform::Object* owner) {
    // Drops an earlier subscription first, since its tokens are about to be overwritten.
    Unsubscribe();
    StateMachineUpdater* source = StateMachineUpdater::Instance();
    if (!source) source = AutoCreatedServices::Ensure<StateMachineUpdater>();
    // Without an updater the machine gets no ticks, and the empty reference makes a later
    // Unsubscribe do nothing.
    if (!source) return;
    updater = source;
    tokens[0] = source->OnUpdate.Add(std::move(update), owner, ownerRule);
    tokens[1] = source->OnFixedUpdate.Add(std::move(fixedUpdate), owner, ownerRule);
    tokens[2] = source->OnLateUpdate.Add(std::move(lateUpdate), owner, ownerRule);
}

void UpdaterTicks::Unsubscribe() {
    if (StateMachineUpdater* source = updater.Get()) {
        source->OnUpdate.Remove(tokens[0]);
        source->OnFixedUpdate.Remove(tokens[1]);
        source->OnLateUpdate.Remove(tokens[2]);
    }
    updater.Reset();
}

void FrameLoopTicks::Subscribe(std::function<void()> update, std::function<void()> fixedUpdate,
                               std::function<void()> lateUpdate, const Platform::Object* owner) {
    Unsubscribe();
    // The listeners attach to the signals, not to this object; it only has to exist to drive them.
    if (!FrameLoop::Instance()) AutoCreatedServices::Ensure<FrameLoop>();
    tokens[0] = Signals::Get<FrameLoop::OnUpdate>().AddListener(std::move(update), owner, ownerRule);
    tokens[1] =
        Signals::Get<FrameLoop::OnFixedUpdate>().AddListener(std::move(fixedUpdate), owner, ownerRule);
    tokens[2] = Signals::Get<FrameLoop::OnLateUpdate>().AddListener(std::move(lateUpdate), owner, ownerRule);
    subscribed = true;
}

void FrameLoopTicks::Unsubscribe() {
    // The flag makes a second call, or one before Subscribe, harmless.
    if (!subscribed) return;
    Signals::Get<FrameLoop::OnUpdate>().RemoveListener(tokens[0]);
    Signals::Get<FrameLoop::OnFixedUpdate>().RemoveListener(tokens[1]);
    Signals::Get<FrameLoop::OnLateUpdate>().RemoveListener(tokens[2]);
    subscribed = false;
}

} // namespace NimbKit::Detail
