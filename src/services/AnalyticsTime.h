#pragma once

#include "core/SingletonAutoInitialize.h"

namespace BrelkTools::PlimoManager::Analyticss {

/// The session clock, made before the first scene and kept for the whole run. Every frame it adds
/// the wall-clock time since the previous frame, at most one second per frame (so time spent
/// suspended adds at most a second). Wall-clock means the local time of the SDK's WallClock: pauses
/// and slow motion in the game still count; headless runs advance it by their fixed frame step. A
/// frame over which the clock was set back adds nothing: the play time never decreases.
class AnalyticsTime final : public Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime> {
    GRAVIK_OBJECT(AnalyticsTime, Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime>)

public:
    static constexpr double maxFrameSpan = 1.0;

    /// Seconds of session play so far.
    float SessionPlaytime() const { return sessionPlaytime; }

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

    /// Local wall-clock time (seconds) of the previous frame, and the span of this one.
    double previousDateTimeNow = 0;
    double timeSpan = 0;
    float sessionPlaytime = 0;
};

} // namespace BrelkTools::PlimoManager::Analyticss
