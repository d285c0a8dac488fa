/*
 * Plays a haptic pulse by storing it in a ring buffer, counting it by style, logging it, passing
 * it to the sink if one is set, and, in the browser build, asking for a vibration. The history and
 * counts are updated before the sink is called. Recent and RecentCount read the same ring through
 * head and the counts, so these must change together.
 */
#include "platform/sdk/HapticsDevice.h"

#include <cassert>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AnalyticsSink.h"

namespace Platform::Sdk {

// These names also become the "kind" of each written record, so changing one changes the output
// file's contents.
const char* ToString(ImpactStyle style) {
    switch (style) {
    case ImpactStyle::Light:
        return "light";
    case ImpactStyle::Medium:
        return "medium";
    case ImpactStyle::Heavy:
        return "heavy";
    }
    return "unknown";
}

void HapticsDevice::Impact(ImpactStyle style) {
    // An enum can carry any cast integer, and this value indexes the three counts, so it is
    // checked before anything is stored.
    const int index = static_cast<int>(style);
    if (index < 0 || index > 2) {
        Log::Warning("[Haptics] unknown impact style {}; ignored", index);
        return;
    }
    Pulse& pulse = history[static_cast<std::size_t>(head)];
    pulse.style = style;
    // Without a current engine and active time state there is no clock to read, and the pulse is
    // kept with frame and time 0.
    const bool running = Engine::CurrentOrNull() != nullptr && TimeState::active != nullptr;
    pulse.frame = running ? Time::FrameCount() : 0;
    pulse.time = running ? Time::Now() : 0;
    head = (head + 1) % historySize;
    ++counts[static_cast<std::size_t>(index)];
    Log::Debug("[Haptics] {} impact", ToString(style));
    if (sink) {
        AnalyticsRecord record;
        record.service = "haptics";
        record.data = nlohmann::ordered_json::object();
        record.data["kind"] = ToString(style);
        // Milliseconds are plenty, and keep the float's noise out of the file.
        record.data["time"] = std::round(pulse.time * 1000.0) / 1000.0;
        record.data["frame"] = pulse.frame;
        sink->Write(std::move(record));
    }
#ifdef __EMSCRIPTEN__
    // Phones whose browser has no vibration interface (or forbids it) simply stay still. Loose
    // comparisons only: the formatter splits a strict one into two C++ tokens.
    EM_ASM(
        {
            // Before the player's first touch the browser refuses, with an error on its console.
            if (typeof navigator != "undefined" && typeof navigator.vibrate == "function" &&
                (!navigator.userActivation || navigator.userActivation.hasBeenActive)) {
                try {
                    navigator.vibrate($0);
                } catch (e) {
                }
            }
        },
        VibrationMilliseconds(style));
#endif
}

int HapticsDevice::VibrationMilliseconds(ImpactStyle style) {
    switch (style) {
    case ImpactStyle::Light:
        return 10;
    case ImpactStyle::Medium:
        return 20;
    case ImpactStyle::Heavy:
        return 40;
    }
    return 0;
}

int HapticsDevice::RecentCount() const {
    const std::uint64_t total = Count();
    return total < static_cast<std::uint64_t>(historySize) ? static_cast<int>(total) : historySize;
}

const HapticsDevice::Pulse& HapticsDevice::Recent(int i) const {
    assert(i >= 0 && i < RecentCount());
    if (i < 0) i = 0;
    // head is the next free slot, so the newest pulse is one behind it. Adding historySize
    // corrects C++'s negative remainder: with head 2 and i 3, -2 becomes slot 62.
    const int index = ((head - 1 - i) % historySize + historySize) % historySize;
    return history[static_cast<std::size_t>(index)];
}

// Forgets the pulses and counts but keeps the sink attached. Resetting head and counts together
// keeps Recent and RecentCount in agreement.
void HapticsDevice::Clear() {
    history = {};
    counts = {};
    head = 0;
}

} // namespace Platform::Sdk
