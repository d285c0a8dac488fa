#pragma once

#include <string>
#include <vector>

namespace Platform {
class Collider;
class Spline;
} // namespace Platform

namespace Gravik::Games {
class PlayerController;
}

namespace Gravik::Levels {

/// A block against which the crowd's head stays: where it was held, and which way of steering
/// away did not free it.
struct HeadTrap {
    const Platform::Collider* block = nullptr;
    float place = 0.5f; ///< the lateral place the head was held at, track widths
    std::string message;
};

/// Plays the crowd's head alone against each block of a level, in a world of its own that holds
/// only the track and the blocks (nothing else of the level wakes): at the lateral places 0.05 to
/// 0.95 (steps of 0.05) whose lane meets the block, the head runs at the block with the finger
/// held still; where it stops against it, it is dragged from there towards each side that leaves
/// the head room to pass (no block beside it and the track wide enough). A side whose drag (0.4
/// screen widths a second) does not get the head running again within a second is a trap. (A
/// block that leaves no room on either side is the level check's own finding.) The head is a copy
/// of the level's own (`PlayerController::MoveOnTrack` with the level's values), fed touch-held
/// events as a finger would.
class HeadTrapCheck {
public:
    /// The drag that steers away: screen widths per second.
    static constexpr float dragSpeed = 0.4f;
    /// How long a drag may take to get the head running again, seconds.
    static constexpr float freeWithin = 1.0f;

    /// `track`, `width`, `head` and `blocks` as the level file holds them (built, not woken).
    static std::vector<HeadTrap> Find(Platform::Spline& track, float width,
                                      const Games::PlayerController& head,
                                      const std::vector<const Platform::Collider*>& blocks);
};

} // namespace Gravik::Levels
