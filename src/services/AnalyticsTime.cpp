#include "services/AnalyticsTime.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"

namespace BrelkTools::PlimoManager::Analyticss {

GRAVIK_REGISTER(AnalyticsTime, "BrelkTools.PlimoManager.Analyticss.AnalyticsTime")

void AnalyticsTime::Awake() {
    Base::Awake();
    previousDateTimeNow = Platform::Time::RealtimeSinceStartup();
}

void AnalyticsTime::Start() {
    previousDateTimeNow = Platform::Time::RealtimeSinceStartup();
}

void AnalyticsTime::Update() {
    const double now = Platform::Time::RealtimeSinceStartup();
    timeSpan = now - previousDateTimeNow;
    previousDateTimeNow = now;
    // A clock that went backwards or a broken reading adds nothing.
    if (!std::isfinite(timeSpan) || timeSpan < 0) timeSpan = 0;
    sessionPlaytime += static_cast<float>(std::min(timeSpan, maxFrameSpan));
}

} // namespace BrelkTools::PlimoManager::Analyticss
