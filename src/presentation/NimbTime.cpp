/*
 * Advances static frame counters, steps and running totals on each update or physics step, then
 * raises the matching event, so listeners already see the new values. Awake resets these statics
 * because they outlive any one instance. The named clocks belong to the instance instead and are
 * handed out as shared pointers, so a holder can keep one after the map is cleared.
 */
#include "presentation/NimbTime.h"

#include "core/AutoCreatedServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"

GRAVIK_REGISTER(NimbTime)

void NimbTime::Awake() {
    Base::Awake();
    // A new run starts from scratch (one NimbTime per engine).
    frame = -1;
    frameFixed = -1;
    current = delta = currentFixed = deltaFixed = 0;
    // Both counters read 0 until the first frame and the first physics step are over.
    frame += 1;
    frameFixed += 1;
    firstFrame = firstFixed = true;
}

void NimbTime::Update() {
    // The first update leaves the counter at the 0 set in Awake; the second makes it 1.
    if (!firstFrame) frame += 1;
    firstFrame = false;
    delta = Platform::Time::DeltaTime();
    current += delta;
    OnUpdateClock.Invoke(delta);
}

void NimbTime::FixedUpdate() {
    if (!firstFixed) frameFixed += 1;
    firstFixed = false;
    deltaFixed = Platform::Time::DeltaTime();
    currentFixed += deltaFixed;
    OnFixedUpdateClock.Invoke(deltaFixed);
}

void NimbTime::OnDestroy() {
    // Clocks nobody else holds unsubscribe now.
    clocks.clear();
}

std::shared_ptr<NimbTimes::Clock> NimbTime::GetClock(const std::string& name) {
    NimbTime* self = Instance();
    if (!self) self = NimbKit::AutoCreatedServices::Ensure<NimbTime>();
    if (!self) {
        Platform::Log::Error("NimbTime.GetClock('{}'): no game clock is running; the clock will not tick",
                             name);
        // This clock is not stored in the map, so each such call returns a separate one.
        return std::make_shared<NimbTimes::Clock>(1.0f, false, false);
    }
    // A repeated name finds its existing entry, so callers asking for the same name share one
    // clock.
    auto [it, inserted] = self->clocks.try_emplace(name);
    if (inserted) it->second = std::make_shared<NimbTimes::Clock>(1.0f, true, true);
    return it->second;
}

bool NimbTime::Skip(int counter, int on, int each) {
    if (each <= 0) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Platform::Log::Warning(
                "NimbTime.FrameSkip: each = {} is not positive; treating it as every frame", each);
        }
        each = 1;
    }
    // With each = 4 and on = 1, counter 5 gives 8 % 4 = 0, so true; counter 6 gives 9 % 4 = 1, so
    // false.
    return (each - on + counter) % each == 0;
}

bool NimbTime::FrameSkip(int on, int each) {
    return Skip(frame, on, each);
}
bool NimbTime::FrameSkipFixed(int on, int each) {
    return Skip(frameFixed, on, each);
}
