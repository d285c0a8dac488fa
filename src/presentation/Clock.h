#pragma once

#include <cstdint>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class NimbTime;

namespace NimbTimes {

/// A game clock running at its own speed on top of NimbTime: each frame step d advances it by
/// timeScale × d (and likewise each physics step). Made and kept by NimbTime::GetClock; a clock
/// made directly ticks until it is destroyed.
class Clock {
public:
    /// Subscribes to NimbTime's frame and/or physics clock events as asked.
    explicit Clock(float timeScale = 1, bool onUpdate = true, bool onFixedUpdate = true);
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    float TimeScale() const { return timeScale; }
    /// Changes the scale at once; raises no event (setters pick it up when next enabled).
    void SetTimeScale(float value) { timeScale = value; }
    /// Fades the scale from its current value to `value` over `duration` seconds of game time
    /// (NimbTime's step, not this clock's), raising OnTimeScaleChange once per frame; replaces a
    /// fade already running. A duration of 0 or less reaches `value` on the first step.
    void TimeScaleFadeTo(float value, float duration);
    /// True while a fade runs.
    bool Fading() const;

    float Current() const { return current; }
    float Delta() const { return delta; }
    float CurrentFixed() const { return currentFixed; }
    float DeltaFixed() const { return deltaFixed; }
    bool OnUpdate() const { return onUpdate; }
    bool OnFixedUpdate() const { return onFixedUpdate; }

    /// Raised with the new scale at every step of a fade.
    Platform::Event<float> OnTimeScaleChange;

private:
    static Platform::Routine Fade(Clock* self, float from, float to, float duration);
    void StopFade();
    void Tick(float step);
    void TickFixed(float step);

    bool onUpdate = true;
    bool onFixedUpdate = true;
    float timeScale = 1;
    float current = 0;
    float delta = 0;
    float currentFixed = 0;
    float deltaFixed = 0;
    Platform::RoutineHandle fade;
    Platform::Ref<NimbTime> fadeOwner;
    std::uint64_t updateToken = 0;
    std::uint64_t fixedToken = 0;
};

} // namespace NimbTimes
