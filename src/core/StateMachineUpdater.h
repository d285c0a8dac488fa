#pragma once

#include "core/SingletonAutoInitialize.h"
#include "platform/engine/Event.h"

namespace BrelkTools::Core::DesignPatterns::Helpers {

/// Tick source of the tool kit's lite state machines: raises OnUpdate every frame,
/// OnFixedUpdate every physics step and OnLateUpdate in the late pass. Made by the start-up
/// scan; runs before ordinary components (auto-created order).
class StateMachineUpdater final : public SingletonAutoInitialize<StateMachineUpdater> {
    GRAVIK_OBJECT(StateMachineUpdater, SingletonAutoInitialize<StateMachineUpdater>)

public:
    Platform::Event<> OnUpdate;
    Platform::Event<> OnFixedUpdate;
    Platform::Event<> OnLateUpdate;

    void Update() override { OnUpdate.Invoke(); }
    void FixedUpdate() override { OnFixedUpdate.Invoke(); }
    void LateUpdate() override { OnLateUpdate.Invoke(); }

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace BrelkTools::Core::DesignPatterns::Helpers
