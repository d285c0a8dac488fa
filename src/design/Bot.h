#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Brelk::Internal::DebugAds {
class DebugInterstitial;
}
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
/// frame exactly as a device finger is fed, so the game cannot tell it from a person. Four kinds
/// of player (`Style`) measure how hard the levels are:
///   - while an intro screen waits for a touch, each puts the finger down once (after a short look
///     at the screen); that finger stays down into play as the hold (the idle player lifts it);
///   - during play the bot (`Play`) keeps the finger down (the crowd shoots) and drags sideways
///     towards the guards of the allies waiting ahead and the opponents it can shoot, away from
///     obstacles and from opponents about to run into a crowd too small to take them; `Hold`
///     keeps the finger down where it went down and never drags; `Weave` keeps it down and drags
///     back and forth across the glass in a steady rhythm without looking at the track; `Idle`
///     lifts it and never touches again;
///   - in every other phase (outro, end screens, loading) its finger is up;
///   - whatever the phase, while a full-screen ad is up it lifts its finger, waits for the ad's
///     close button to work and taps it where it is drawn (every style: a person closes ads).
/// The bot reads the world (the level's track and width, the crowd's head, the allies in danger
/// and their guards, the opponents, the obstacles on the head's collision layers) and draws no
/// random number, so a run with the same seed plays the same way. The other players see nothing
/// of the world; the player seed varies them (how long they look at the intro, the weave's rhythm
/// and reach) from a generator of their own, never the game's. It works on any backend (a window
/// or headless) and beside a real finger or an input script. Main thread; lives while the engine
/// does.
class Bot {
public:
    /// Raw finger id the bot feeds (kept apart from the mouse and from script fingers).
    static constexpr std::int64_t rawFingerId = 0x626f74;

    /// `Play` plays to win; `Idle` only taps the intro screens and never touches during play (the
    /// player who puts the phone down); `Hold` holds the finger and never steers; `Weave` holds it
    /// and sweeps it from side to side without looking.
    enum class Style { Play, Idle, Hold, Weave };

    /// "bot", "idle", "hold", "weave": the names the command line and the report use.
    static const char* StyleName(Style style);
    /// The style named `name` (one of StyleName's); false for any other text.
    static bool ParseStyle(const std::string& name, Style& out);

    explicit Bot(Platform::Engine& engine, Style style = Style::Play, std::uint32_t playerSeed = 1);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Touches given on intro screens so far.
    int Taps() const { return taps; }
    /// Taps given on ads' close buttons so far.
    int AdsClosed() const { return adsClosed; }
    /// Times the finger was lifted and put back during play because it reached a screen edge.
    int Regrabs() const { return regrabs; }
    /// Where the bot wants the head now, as the track's lateral share (0 left edge, 1 right edge).
    float LateralGoal() const { return goal; }
    Style GetStyle() const { return style; }
    /// The weave's period in seconds and its reach (the finger's swing either side of the middle,
    /// in screen widths), drawn from the player seed.
    float WeavePeriod() const { return weavePeriod; }
    float WeaveReach() const { return weaveReach; }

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
    /// Handles a full-screen ad on screen; false when there is none.
    bool CloseAd();
    /// The stand-in network's overlay on screen, or null.
    Brelk::Internal::DebugAds::DebugInterstitial* ShownAd() const;
    void Look(Levels::LevelSceneDefault& level);
    Placed Project(const Platform::Vec3& point, float distanceHint) const;
    float Choose(Levels::LevelSceneDefault& level);
    void Press(float x, float y);
    void Release();
    void Weave(float screenWidth, float factor);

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
    double sinceChoice = 0; ///< game seconds since the last choice of a goal
    float goal = 0.5f;
    int taps = 0;
    int regrabs = 0;
    int adsClosed = 0;
    bool adFinger = false; ///< the finger down is a tap on an ad's close button

    // The players who do not look: drawn once from the player seed.
    double introLook = 0.4;
    float weavePeriod = 2;
    float weaveReach = 0.3f;
    float weavePhase = 0;
    double weaveStartedAt = -1;
};

} // namespace Gravik::Bot
