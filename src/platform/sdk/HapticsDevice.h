#pragma once

#include <array>
#include <cstdint>

namespace Platform::Sdk {

enum class ImpactStyle { Light, Medium, Heavy };
const char* ToString(ImpactStyle style);

class IAnalyticsSink;

/// Stand-in for the phone's haptics: plays a preset impact pulse by logging one debug line
/// ("[Haptics] light impact"), recording it and writing it to its sink (the engine's is
/// "haptics.jsonl" in the data folder: one line per pulse, {"seq":N,"service":"haptics",
/// "kind":"light","time":T,"frame":F}, T the game time in seconds). In the browser build the
/// pulse also asks the browser to vibrate (10, 20 or 40 ms), where the browser can. Keeps the last
/// `historySize` pulses (oldest overwritten) and a running count per style.
class HapticsDevice {
public:
    static constexpr int historySize = 64;
    struct Pulse {
        ImpactStyle style = ImpactStyle::Light;
        std::uint64_t frame = 0; ///< engine frame count when it played
        double time = 0;         ///< engine scaled time when it played
    };

    /// Plays one impact pulse.
    void Impact(ImpactStyle style);

    /// All pulses played so far, and per style.
    std::uint64_t Count() const { return counts[0] + counts[1] + counts[2]; }
    std::uint64_t Count(ImpactStyle style) const { return counts[static_cast<int>(style)]; }
    /// The i-th most recent pulse kept (0 the newest); i below min(Count(), historySize).
    const Pulse& Recent(int i) const;
    int RecentCount() const;
    void Clear();
    /// Where each pulse is written from now on (none: only kept in memory).
    void SetSink(IAnalyticsSink* value) { sink = value; }
    /// How long the browser build vibrates for a pulse of `style`, in milliseconds.
    static int VibrationMilliseconds(ImpactStyle style);

private:
    IAnalyticsSink* sink = nullptr;
    std::array<Pulse, historySize> history{};
    std::array<std::uint64_t, 3> counts{};
    int head = 0; ///< where the next pulse goes
};

} // namespace Platform::Sdk
