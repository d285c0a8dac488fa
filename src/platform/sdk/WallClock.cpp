/*
 * Derives calendar time from a fixed start, the engine's real time and an adjustable shift, so the
 * system clock is read just once, in the constructor.
 */
#include "platform/sdk/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Platform::Sdk {

namespace {
int SystemZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff);
}
} // namespace

WallClock::WallClock(const TimeState& time)
    : time(&time),
      startUtc(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
               time.realtime),
      localOffset(SystemZoneOffset()) {}

double WallClock::UtcNow() const {
    return startUtc + time->realtime + shift;
}

std::int64_t WallClock::UtcSeconds() const {
    // Floor, unlike a plain cast, also rounds down before 1970: -0.5 becomes -1.
    return static_cast<std::int64_t>(std::floor(UtcNow()));
}

void WallClock::SetUtc(double utcSeconds) {
    if (!std::isfinite(utcSeconds)) {
        Log::Warning("WallClock: cannot set the clock to a non-finite time; kept");
        return;
    }
    shift += utcSeconds - UtcNow();
}

void WallClock::Step(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("WallClock: cannot step the clock by a non-finite span; kept");
        return;
    }
    shift += seconds;
}

} // namespace Platform::Sdk
