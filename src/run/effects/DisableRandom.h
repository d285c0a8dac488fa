#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace NimbGame::Utils {

/// Leaves a decoration out now and then: when it wakes it draws a value in [0, 1] from the
/// engine's generator and deactivates its object when the value is at most
/// `disableProbability` (so 1 always does, and 0 only on a draw of exactly 0).
class DisableRandom : public Platform::Behaviour {
    GRAVIK_OBJECT(DisableRandom, Platform::Behaviour)

public:
    float disableProbability = 0.5f;

    void Awake() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("disableProbability", disableProbability);
    }
};

} // namespace NimbGame::Utils
