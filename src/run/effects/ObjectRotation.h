#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Tween.h"

namespace NimbKit::Helpers {

/// A pickup's idle: after a random delay (up to half a loop, real time) it turns about its local
/// up axis once every `loopDuration` seconds and bobs up by `moveUpDistance` and back (InOutSine,
/// half a loop each way), for as long as it lives. A loop of 0 or less (or not finite) counts as
/// 1 s.
class ObjectRotation : public Platform::Behaviour {
    GRAVIK_OBJECT(ObjectRotation, Platform::Behaviour)

public:
    float loopDuration = 1;
    float moveUpDistance = 0.5f;

    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("loopDuration", loopDuration);
        v("moveUpDistance", moveUpDistance);
    }

private:
    void Begin();
    Platform::Tween delay, turn, bob;
};

} // namespace NimbKit::Helpers
