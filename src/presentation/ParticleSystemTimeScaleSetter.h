#pragma once

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Object.h"
#include "presentation/TimeScaleSetter.h"

namespace NimbTimes::TimeScaleSetters {

/// Runs a particle effect at its clock's scale: simulation speed = s and start speed multiplier
/// = the effect's own multiplier × s. The effect's own start-speed values are read the first
/// time the setter is enabled and kept, so switching the setter off and on while its clock is
/// slowed never compounds the slow-down. With no effect assigned it drives the one on its own
/// object.
class ParticleSystemTimeScaleSetter final : public TimeScaleSetter {
    GRAVIK_OBJECT(ParticleSystemTimeScaleSetter, TimeScaleSetter)

public:
    Platform::Ref<Platform::ParticleSystem> particleSystem;
    float defaultStartSpeedMultiplier = 1;
    float defaultStartSpeedConstantMin = 0;
    float defaultStartSpeedConstantMax = 0;
    float defaultStartSpeedCurveMultiplier = 1;

    void OnEnable() override;
    void OnTimeScaleChange(float scaleTime) override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("particleSystem", particleSystem);
    }

private:
    bool defaultsRead = false;
};

} // namespace NimbTimes::TimeScaleSetters
