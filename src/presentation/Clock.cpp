/*
 * Scales NimbTime's frame and physics steps into two separate running totals, and fades the scale
 * with a routine. The subscriptions and the routine all hold a raw pointer to the clock, so the
 * destructor has to stop the fade and remove both subscriptions. Starting a fade stops the
 * previous one first, so two never write timeScale together.
 */
#include "presentation/Clock.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "presentation/NimbTime.h"

namespace NimbTimes {

Clock::Clock(float timeScale, bool onUpdate, bool onFixedUpdate)
    : onUpdate(onUpdate), onFixedUpdate(onFixedUpdate), timeScale(timeScale) {
    if (onUpdate) updateToken = NimbTime::OnUpdateClock.Add([this](float step) { Tick(step); });
    if (onFixedUpdate) fixedToken = NimbTime::OnFixedUpdateClock.Add([this](float step) { TickFixed(step); });
}

Clock::~Clock() {
    StopFade();
    NimbTime::OnUpdateClock.Remove(updateToken);
    NimbTime::OnFixedUpdateClock.Remove(fixedToken);
}

void Clock::Tick(float step) {
    delta = timeScale * step;
    current += delta;
}

void Clock::TickFixed(float step) {
    deltaFixed = timeScale * step;
    currentFixed += deltaFixed;
}

Platform::Routine Clock::Fade(Clock* self, float from, float to, float duration) {
    float elapsed = 0;
    // With duration 1 and steps of 0.4, elapsed runs 0.4, 0.8, 1.2 and t is 0.4, 0.8, 1, so the
    // clamp makes the fade end exactly on the target.
    while (elapsed <= duration) {
        elapsed += NimbTime::Delta();
        float t = duration > 0 ? Platform::Math::Clamp01(elapsed / duration) : 1.0f;
        self->timeScale = from + (to - from) * t;
        self->OnTimeScaleChange.Invoke(self->timeScale);
        co_await Platform::Wait::NextFrame();
    }
    self->fade = {};
}

void Clock::StopFade() {
    // The fade belongs to NimbTime's routines: once NimbTime is gone it has ended with it.
    if (!fade.IsNull() && fadeOwner) Platform::Engine::Current().Routines().Stop(fade);
    fade = {};
}

bool Clock::Fading() const {
    // The owner is tested first, so a handle left from a vanished NimbTime counts as not fading.
    return !fade.IsNull() && fadeOwner && Platform::Engine::Current().Routines().IsRunning(fade);
}

void Clock::TimeScaleFadeTo(float value, float duration) {
    StopFade();
    NimbTime* owner = NimbTime::Instance();
    if (!owner) {
        // No game clock: no steps will come, so arrive at once.
        timeScale = value;
        OnTimeScaleChange.Invoke(timeScale);
        return;
    }
    fadeOwner = owner;
    Platform::RoutineHandle handle = Platform::Engine::Current().Routines().Start(
        Fade(this, timeScale, value, std::max(duration, 0.0f)), owner);
    // A routine that has already ended is not stored, so fade stays null.
    if (Platform::Engine::Current().Routines().IsRunning(handle)) fade = handle;
}

} // namespace NimbTimes
