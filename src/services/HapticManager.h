#pragma once

#include <limits>

#include "core/Singleton.h"

namespace Utils {

/// Turns gameplay moments into short impact pulses. Requests stay pending for `buffer` seconds of
/// game time, the strongest pending one wins, and at most one pulse starts every `delay` seconds;
/// requests do not queue (twenty light requests in one frame give one pulse). Game time is
/// NimbTime's, so nothing plays while the game's time stands still after one pulse. While the
/// player's vibration switch is off no pulse plays and requests are dropped.
class HapticManager final : public BrelkTools::Core::DesignPatterns::Singleton<HapticManager> {
    GRAVIK_OBJECT(HapticManager, BrelkTools::Core::DesignPatterns::Singleton<HapticManager>)

public:
    /// Record a request at the current game time.
    void LightImpact();
    void MediumImpact();
    void HeavyImpact();
    /// Lifts the rate limit: the next pending request plays at once.
    void Reset();

    void Update() override;
    /// The player's vibration switch (on when no game is running).
    static bool VibrationAllowed();

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("delay", delay);
        v("buffer", buffer);
    }

    float delay = 0.1f;
    float buffer = 0.05f;
    float nextUpdate = -std::numeric_limits<float>::infinity();
    float lastLight = -std::numeric_limits<float>::infinity();
    float lastMedium = -std::numeric_limits<float>::infinity();
    float lastHeavy = -std::numeric_limits<float>::infinity();
};

} // namespace Utils
