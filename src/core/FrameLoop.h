#pragma once

#include "core/Signals.h"
#include "core/SingletonAutoLoad.h"

namespace NimbKit {

/// The per-frame hub: turns the engine's frame, physics-step and late-frame callbacks into the
/// signals below, dispatched with no argument. Made by the start-up scan; runs before ordinary
/// components (auto-created order).
class FrameLoop final : public DesignPatterns::SingletonAutoLoad<FrameLoop> {
    GRAVIK_OBJECT(FrameLoop, DesignPatterns::SingletonAutoLoad<FrameLoop>)

public:
    /// Every frame.
    class OnUpdate : public ASignal<> {};
    /// Every physics step.
    class OnFixedUpdate : public ASignal<> {};
    /// Every frame, in the late pass (after every Update).
    class OnLateUpdate : public ASignal<> {};

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace NimbKit
