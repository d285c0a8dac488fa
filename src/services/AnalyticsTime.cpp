#include "services/AnalyticsTime.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/sdk/SdkServices.h"

namespace BrelkTools::PlimoManager::Analyticss {

namespace {
double LocalNow() {
    return Platform::Sdk::SdkServices::Current().Clock().LocalNow();
}
} // namespace

GRAVIK_REGISTER(AnalyticsTime, "BrelkTools.PlimoManager.Analyticss.AnalyticsTime")

void AnalyticsTime::Awake() {
    Base::Awake();
    previousDateTimeNow = LocalNow();
}

void AnalyticsTime::Start() {
    previousDateTimeNow = LocalNow();
}

void AnalyticsTime::Update() {
    const double now = LocalNow();
    timeSpan = now - previousDateTimeNow;
    previousDateTimeNow = now;
    // A clock set back (a manual change, the end of daylight saving) or a broken reading adds
    // nothing, so the play time never goes backwards.
    if (!std::isfinite(timeSpan) || timeSpan < 0) timeSpan = 0;
    sessionPlaytime += static_cast<float>(std::min(timeSpan, maxFrameSpan));
}

} // namespace BrelkTools::PlimoManager::Analyticss
