#pragma once

#include <cstdint>

namespace Platform {
struct TimeState;
}

namespace Platform::Sdk {

/// The device's calendar clock as the outside services see it: UTC seconds since the Unix epoch
/// and local time (UTC plus the time zone's offset). It starts at the system clock's reading when
/// the engine starts and then advances with the engine's real time, so a headless run with a fixed
/// frame time sees its calendar move by exactly that time per frame. Tests set it and step it;
/// stepping backwards or changing the zone offset (a manual change, a daylight-saving switch)
/// is allowed: the clock simply reads earlier, and readers that measure spans must cope.
class WallClock {
public:
    /// Reads `time.realtime` for its progress; `time` must outlive the clock.
    explicit WallClock(const TimeState& time);

    /// Seconds since 1970-01-01 00:00 UTC, with the fraction.
    double UtcNow() const;
    /// Whole UTC seconds (rounded down).
    std::int64_t UtcSeconds() const;
    /// Local time as seconds since 1970-01-01 00:00 of the local calendar.
    double LocalNow() const { return UtcNow() + localOffset; }

    /// Makes UtcNow() read `utcSeconds` now; the clock goes on from there.
    void SetUtc(double utcSeconds);
    /// Moves the clock by `seconds` (negative: back). Non-finite values are ignored.
    void Step(double seconds);
    /// The local zone's offset from UTC in seconds (e.g. 3600 for UTC+1).
    int LocalOffset() const { return localOffset; }
    void SetLocalOffset(int seconds) { localOffset = seconds; }

private:
    const TimeState* time;
    double startUtc = 0;
    double shift = 0;
    int localOffset = 0;
};

} // namespace Platform::Sdk
