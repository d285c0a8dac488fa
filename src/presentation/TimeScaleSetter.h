#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "presentation/Clock.h"

namespace NimbTimes {

/// Makes its target follow a named clock's scale: while enabled it listens to the clock's fades
/// and applies the clock's scale when it is enabled. A scale set directly on the clock reaches it
/// only at its next enabling. An empty clock name follows nothing.
class TimeScaleSetter : public Platform::Behaviour {
    GRAVIK_OBJECT(TimeScaleSetter, Platform::Behaviour)

public:
    std::string clockName;

    void OnEnable() override;
    void OnDisable() override;

    /// Follows the clock `name` (after leaving the current one) and applies its scale at once;
    /// an empty name leaves the setter following nothing.
    void SetClock(const std::string& name);
    /// Stops following the clock.
    void UnsetClock();
    const std::shared_ptr<Clock>& GetFollowedClock() const { return clock; }

    /// Applies scale `scaleTime` to the target.
    virtual void OnTimeScaleChange(float scaleTime) = 0;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("clockName", clockName);
    }

protected:
    TimeScaleSetter() = default;

private:
    std::shared_ptr<Clock> clock;
    std::uint64_t token = 0;
};

} // namespace NimbTimes
