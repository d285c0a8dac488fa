#pragma once

#include <cstdint>

namespace Gravik::Audio {

/// The game's own sounds, one library element each (named as the enumeration).
enum class GameSound : std::uint8_t { Shoot, Hit, Explosion, Join, Win, Lose, Tap, Music, Count };

/// Plays the game's sounds through the EasyAudio instance; does nothing without one. Rapid
/// repeats of the same sound (a crowd of forty shooting in one step) are merged: a sound starts at
/// most once per `MinimumInterval` of game time.
class GameSounds {
public:
    static void Play(GameSound sound);
    /// The library element name of `sound`.
    static const char* Name(GameSound sound);
    /// Seconds of game time between two starts of `sound` (0: every call plays).
    static float MinimumInterval(GameSound sound);
};

} // namespace Gravik::Audio
