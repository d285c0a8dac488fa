#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Gravik::Games {

/// Asks the advertising facade for an interstitial each time a level ends (its unload starts),
/// under `placement`. The facade's spacing rules decide whether one shows; the game does not wait
/// for it: the next level loads behind the ad.
class InterstitialBetweenLevels final : public Platform::Behaviour {
    GRAVIK_OBJECT(InterstitialBetweenLevels, Platform::Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;

    /// Requests made so far.
    int Requests() const { return requests; }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("placement", placement);
    }

    std::string placement = "LevelEnd";

private:
    void OnLevelUnload();
    int requests = 0;
    bool subscribed = false;
};

} // namespace Gravik::Games
