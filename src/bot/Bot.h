#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Gravik::Levels {
class LevelSceneDefault;
}
namespace Gravik::Games {
class PlayerVisual;
}
namespace Gravik::Opponents {
class Opponent;
}

namespace Gravik::Bot {

/// A built-in player. It plays with one finger, fed to the input system at the start of every
/// frame exactly as a device finger is fed, so the game cannot tell it from a person:
///   - while an intro screen waits for a touch, it puts the finger down once (after a short look
///     at the screen); that finger stays down into play as the hold (the idle player lifts it);
///   - during play it keeps the finger down (the crowd shoots) and drags sideways towards the
///     guards of the allies waiting ahead and the opponents it can shoot, away from obstacles
///     and from opponents about to run into a crowd too small to take them;
///   - in every other phase (outro, end screens, loading) its finger is up.
/// It reads the world (the level's track and width, the crowd's head, the allies in danger and
/// their guards, the opponents, the obstacles on the head's collision layers) and draws no random
/// number, so a run with the same seed plays the same way. It works on any backend (a window or
/// headless) and beside a real finger or an input script. Main thread; lives while the engine does.
class Bot {
public:
    /// Raw finger id the bot feeds (kept apart from the mouse and from script fingers).
    static constexpr std::int64_t rawFingerId = 0x626f74;

    /// `Play` plays to win; `Idle` only taps the intro screens and never touches during play (the
    /// player who puts the phone down), to compare levels against.
    enum class Style { Play, Idle };

    explicit Bot(Platform::Engine& engine, Style style = Style::Play);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Touches given on intro screens so far.
    int Taps() const { return taps; }
    /// Times the finger was lifted and put back during play because it reached a screen edge.
    int Regrabs() const { return regrabs; }
    /// Where the bot wants the head now, as the track's lateral share (0 left edge, 1 right edge).
    float LateralGoal() const { return goal; }

private:
    // What the bot saw of the level when its play began: the track sampled every `spacing`
    // units, and the obstacles placed on it.
    struct TrackSample {
        Platform::Vec3 position{0};
        Platform::Vec3 forward{0, 0, 1};
        Platform::Vec3 right{1, 0, 0};
    };
    struct Obstacle {
        float distance = 0; ///< along the track, centre
        float halfLength = 0;
        float lateral = 0;     ///< lateral share of the centre
        float halfLateral = 0; ///< half its extent across the track, in lateral share
    };
    struct Placed {
        float distance = 0;
        float lateral = 0;
    };

    void OnInput();
    void Look(Levels::LevelSceneDefault& level);
    Placed Project(const Platform::Vec3& point, float distanceHint) const;
    float Choose(Levels::LevelSceneDefault& level);
    void Press(float x, float y);
    void Release();

    Platform::Engine& engine;
    Style style;
    Platform::HookHandle hook;
    Platform::Ref<Levels::LevelSceneDefault> seenLevel;
    std::vector<TrackSample> track;
    float spacing = 0.5f;
    float width = 1;
    std::vector<Obstacle> obstacles;
    std::vector<Platform::Ref<Games::PlayerVisual>> allies;
    std::vector<const Opponents::Opponent*> guards;

    bool down = false;
    Platform::Vec2 finger{0};
    double introShownAt = -1;
    bool tapped = false;
    int framesSinceChoice = 0;
    float goal = 0.5f;
    int taps = 0;
    int regrabs = 0;
};

} // namespace Gravik::Bot
