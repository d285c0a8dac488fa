/*
 * Subscribes to a named clock's scale changes while enabled and passes each new scale to the
 * derived setter.
 */
#include "presentation/TimeScaleSetter.h"

#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"

namespace NimbTimes {

GRAVIK_REGISTER(TimeScaleSetter)

void TimeScaleSetter::OnEnable() {
    SetClock(clockName);
}
void TimeScaleSetter::OnDisable() {
    UnsetClock();
}

void TimeScaleSetter::SetClock(const std::string& name) {
    // Leave the old clock first, since the token is valid for that clock's event and is
    // overwritten below.
    UnsetClock();
    if (name.empty()) return;
    clock = NimbTime::GetClock(name);
    token = clock->OnTimeScaleChange.Add([this](float scale) { OnTimeScaleChange(scale); }, this);
    // The subscription reports later changes; this call brings the target to the present scale.
    OnTimeScaleChange(clock->TimeScale());
}

void TimeScaleSetter::UnsetClock() {
    if (clock) clock->OnTimeScaleChange.Remove(token);
    token = 0;
    clock.reset();
}

} // namespace NimbTimes
