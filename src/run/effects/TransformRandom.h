#pragma once

#include "core/Range.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace NimbGame::Utils {

/// ObjectRandom in local space: when it wakes it keeps its local pose as the default, moves to
/// default + default rotation * (x, 0, z) (x from `randomPosX`, z from `randomPosZ`) in its
/// parent's space and turns about the parent's up axis by an angle from `randomRotY` (degrees).
class TransformRandom : public Platform::Behaviour {
    GRAVIK_OBJECT(TransformRandom, Platform::Behaviour)

public:
    Platform::Vec3 DefaultLocalPosition() const { return defaultLocalPosition; }
    Platform::Quat DefaultLocalRotation() const { return defaultLocalRotation; }

    void Awake() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("defaultLocalPosition", defaultLocalPosition);
        v("defaultLocalRotation", defaultLocalRotation);
        v("randomPosX", randomPosX);
        v("randomPosZ", randomPosZ);
        v("randomRotY", randomRotY);
    }

    Platform::Vec3 defaultLocalPosition{0};
    Platform::Quat defaultLocalRotation{1, 0, 0, 0};
    NimbKit::Range randomPosX;
    NimbKit::Range randomPosZ;
    NimbKit::Range randomRotY;
};

} // namespace NimbGame::Utils
