/*
 * Scales a particle system's simulation speed and start speed with the followed clock. Enabling
 * captures the effect's own values first and then lets the base class join the clock, which calls
 * back into OnTimeScaleChange at once.
 */
#include "presentation/ParticleSystemTimeScaleSetter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"

namespace NimbTimes::TimeScaleSetters {

GRAVIK_REGISTER(ParticleSystemTimeScaleSetter)

void ParticleSystemTimeScaleSetter::OnEnable() {
    if (!particleSystem.WasSet()) particleSystem = GetGameObject().GetComponent<Platform::ParticleSystem>();
    if (Platform::ParticleSystem* ps = particleSystem.Get(); ps && !defaultsRead) {
        const Platform::ParticleMainModule& main = ps->Main();
        defaultStartSpeedMultiplier = main.startSpeedMultiplier;
        defaultStartSpeedConstantMin = main.startSpeed.constantMin;
        defaultStartSpeedConstantMax = main.startSpeed.constantMax;
        defaultStartSpeedCurveMultiplier = main.startSpeed.curveMultiplier;
        // Reading again later would pick up an already scaled value: a multiplier of 2 at scale
        // 0.5 is written as 1, and a second read would turn that into 0.5.
        defaultsRead = true;
    }
    // Must come after the capture, because the base call applies the scale using the stored
    // multiplier.
    TimeScaleSetter::OnEnable();
}

void ParticleSystemTimeScaleSetter::OnTimeScaleChange(float scaleTime) {
    Platform::ParticleSystem* ps = particleSystem.Get();
    if (!ps) return;
    ps->Main().simulationSpeed = scaleTime;
    ps->Main().startSpeedMultiplier = defaultStartSpeedMultiplier * scaleTime;
}

} // namespace NimbTimes::TimeScaleSetters
