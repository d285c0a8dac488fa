#pragma once

#include <array>
#include <cstdint>

namespace Platform::Sdk {

enum class ImpactStyle { Light, Medium, Heavy };
const char* ToString(ImpactStyle style);

/// Stand-in for the phone's haptics: plays a preset impact pulse by logging one debug line
/// ("[Haptics] light impact") and recording it. Keeps the last `historySize` pulses (oldest
/// overwritten, nothing allocated) and a running count per style.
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

private:
    std::array<Pulse, historySize> history{};
    std::array<std::uint64_t, 3> counts{};
    int head = 0; ///< where the next pulse goes
};

} // namespace Platform::Sdk
