#pragma once

#include <cstdint>

namespace Platform {

struct TimeState;

/// The engine's clocks. Read through the static accessors during a frame.
/// Inside FixedUpdate and the fixed stage, DeltaTime() is the fixed step and
/// Time() the fixed-step time.
class Time {
public:
    /// Scaled time at the start of this frame (of this fixed step inside the
    /// fixed stage), seconds.
    static double Now();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double UnscaledTime();
    /// Wall-clock-like time since start: the sum of the real frame deltas,
    /// uncapped.
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double FixedTime();
    static float TimeScale();
    /// Negative values are clamped to 0 with a warning.
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Frames completed before this one: 0 during the first frame.
    static std::uint64_t FrameCount();
    /// Fixed steps run so far, this one included inside the fixed stage.
    static std::uint64_t FixedStepCount();
    static bool InFixedStep();
};

/// The time state the engine advances.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    double accumulator = 0;
    bool inFixedStep = false;
    bool inFrame = false; ///< between the start and the end of Engine::Frame

    /// The current engine's time (set by the engine); read by the inline accessors of Time.
    static inline TimeState* active = nullptr;
};

inline double Time::Now() {
    return TimeState::active->inFixedStep ? TimeState::active->fixedTime : TimeState::active->time;
}
inline float Time::DeltaTime() {
    return TimeState::active->inFixedStep ? TimeState::active->fixedDeltaTime : TimeState::active->deltaTime;
}
inline float Time::UnscaledDeltaTime() {
    return TimeState::active->inFixedStep ? TimeState::active->fixedDeltaTime
                                          : TimeState::active->unscaledDeltaTime;
}
inline double Time::UnscaledTime() {
    return TimeState::active->unscaledTime;
}
inline double Time::RealtimeSinceStartup() {
    return TimeState::active->realtime;
}
inline float Time::FixedDeltaTime() {
    return TimeState::active->fixedDeltaTime;
}
inline double Time::FixedTime() {
    return TimeState::active->fixedTime;
}
inline float Time::TimeScale() {
    return TimeState::active->timeScale;
}
inline float Time::MaximumDeltaTime() {
    return TimeState::active->maximumDeltaTime;
}
inline std::uint64_t Time::FrameCount() {
    return TimeState::active->frameCount;
}
inline std::uint64_t Time::FixedStepCount() {
    return TimeState::active->fixedStepCount;
}
inline bool Time::InFixedStep() {
    return TimeState::active->inFixedStep;
}

} // namespace Platform
