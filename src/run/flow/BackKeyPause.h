#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Gravik::Games {

/// The phone's back key (Escape on a desktop): the first press pauses the game (time stands still,
/// sounds hold, `overlay` shows), a tap goes on where it stopped, and a second press while paused
/// leaves the game. Leaving asks the application to quit: it ends its run loop and every
/// component hears OnApplicationQuit, so nothing is cut short; the progress was saved with the
/// last won level and stays as it is. The game going to the background (another app in front,
/// the screen off, a hidden browser tab) pauses it the same way, so that it comes back to the
/// pause screen rather than running on mid-action. The pause screen holds the input as an overlay
/// does: touches while paused, and the tap that goes on, are the pause's alone (the game does not
/// follow that finger until it lifts: on the intro screen it does not start the level).
class BackKeyPause final : public Platform::Behaviour {
    GRAVIK_OBJECT(BackKeyPause, Platform::Behaviour)

public:
    /// Shown while paused (may be empty).
    Platform::Ref<Platform::GameObject> overlay;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("overlay", overlay);
    }

    bool Paused() const { return paused; }
    void Pause();
    /// Lifts the pause and logs "Resumed" (nothing when not paused).
    void Resume();
    /// Quits the application (from pause or not).
    void Leave();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool pause) override;

private:
    /// Lifts the pause without a word; false when there was none.
    bool Unpause();
    /// Lets go of the input hold, if any.
    void ReleaseInput();
    bool paused = false;
    /// The pause holds the input (from Pause until the frame after the tap that goes on).
    bool holdingInput = false;
    /// Frame of the tap that went on: the hold goes from the next frame.
    std::uint64_t releaseAfterFrame = 0;
    float timeScaleBefore = 1;
};

} // namespace Gravik::Games
