#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace Gravik::Games {

/// The fail screen's offer to skip the level lost for a rewarded video. While it is enabled (its
/// screen shown) and a video can be watched, the offer is open for `offerSeconds` of game time,
/// and for as long as a video started from it plays; the level's end waits while it is open
/// (Pending). Bound in scene data to the yes/no offer: Decline (the "no"), Watching (a video
/// starts), Rewarded(bool) (the video's result). A video watched to its end advances the player's
/// progress as a won level would (the next level loads instead of this one, and is saved); a
/// video refused, failed or cut short grants nothing. One grant per offer at most.
class RewardedSkipLevel final : public Platform::Behaviour {
    GRAVIK_OBJECT(RewardedSkipLevel, Platform::Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;

    void Decline();
    void Watching();
    void Rewarded(bool rewarded);

    /// The offer is open: not answered, and within its time or while its video plays.
    bool Pending() const;
    /// The open offer of the scene, or null.
    static RewardedSkipLevel* Current();
    /// Levels skipped through this offer since it was made.
    int Skips() const { return skips; }

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("offerSeconds", offerSeconds);
    }

    float offerSeconds = 3;

private:
    bool open = false;
    bool watching = false;
    bool granted = false;
    double deadline = 0;
    int skips = 0;
};

} // namespace Gravik::Games
